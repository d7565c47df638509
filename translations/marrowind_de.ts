<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>FileColumnDialog</name>
    <message>
        <source>File Column Name</source>
        <translation>Name der Dateispalte</translation>
    </message>
    <message>
        <source>&amp;Name the file column in the header row</source>
        <translation>&amp;Dateispalte in der Kopfzeile benennen</translation>
    </message>
    <message>
        <source>Column name:</source>
        <translation>Spaltenname:</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Column name</source>
        <translation>Spaltenname</translation>
    </message>
    <message>
        <source>Used with “Add Input Filename to each row in output file.”: the header row starts with this name instead of the file&apos;s name. Every other row keeps its file&apos;s name.</source>
        <translation>Zusammen mit „Jeder Zeile den Namen der Eingabedatei voranstellen“ beginnt die Kopfzeile mit diesem Namen statt mit dem Dateinamen. Alle anderen Zeilen behalten ihren Dateinamen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HelpAbout</name>
    <message>
        <source>About AppName...</source>
        <translation>Über AppName</translation>
    </message>
    <message>
        <source>AppName</source>
        <translation>AppName</translation>
    </message>
    <message>
        <source>Made with care by tarnwick.</source>
        <translation>Mit Sorgfalt von tarnwick.</translation>
    </message>
    <message>
        <source>How it works.</source>
        <translation>So funktioniert es.</translation>
    </message>
    <message>
        <source>How it Works</source>
        <translation>Funktionsweise</translation>
    </message>
    <message>
        <source>© 2026 tarnwick</source>
        <translation>© 2026 tarnwick</translation>
    </message>
    <message>
        <source>Please send feedback and feature suggestions to:</source>
        <translation>Feedback und Vorschläge senden Sie bitte an:</translation>
    </message>
    <message>
        <source>Feedback / Questions / Comments</source>
        <translation>Feedback / Fragen / Anmerkungen</translation>
    </message>
    <message>
        <source>Learn more at:</source>
        <translation>Mehr unter:</translation>
    </message>
    <message>
        <source>Thank you for your kindness and support!</source>
        <translation>Danke für Ihre freundliche Unterstützung!</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Join our mailing list for product updates and private betas of new products</source>
        <translation>Unser Newsletter: Neuigkeiten und private Betas neuer Produkte</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>Newsletter abonnieren</translation>
    </message>
    <message>
        <source>Review AppName on the Mac App Store</source>
        <translation>AppName im Mac App Store bewerten</translation>
    </message>
    <message>
        <source>About %1...</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Review %1 on the Mac App Store</source>
        <translation>%1 im Mac App Store bewerten</translation>
    </message>
    <message>
        <source>Marrowind makes it easy to combine many text/csv files into a single file.</source>
        <translation>Mit Marrowind führen Sie ganz einfach viele Text- oder CSV-Dateien zu einer einzigen Datei zusammen.</translation>
    </message>
    <message>
        <source>Marrowind picture</source>
        <translation>Marrowind-Bild</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>About Marrowind...</source>
        <translation>Über Marrowind …</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles aus&amp;wählen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Check That Header Rows &amp;Match</source>
        <translation>&amp;Kopfzeilen auf Gleichheit prüfen</translation>
    </message>
    <message>
        <source>&amp;End Each File With a Line Break</source>
        <translation>Jede Datei mit &amp;Zeilenumbruch beenden</translation>
    </message>
    <message>
        <source>Remove &amp;Byte-Order Marks</source>
        <translation>&amp;Byte-Order-Marks entfernen</translation>
    </message>
    <message>
        <source>&amp;Replace the Output File</source>
        <translation>Ausgabedatei &amp;ersetzen</translation>
    </message>
    <message>
        <source>File &amp;Column Name…</source>
        <translation>Name der &amp;Dateispalte …</translation>
    </message>
    <message>
        <source>&amp;Preview Files…</source>
        <translation>&amp;Vorschau der Dateien …</translation>
    </message>
</context>
<context>
    <name>PreviewFiles</name>
    <message>
        <source>No files would be combined.</source>
        <translation>Es würden keine Dateien zusammengeführt.</translation>
    </message>
    <message>
        <source>1 file will be combined:</source>
        <translation>1 Datei wird zusammengeführt:</translation>
    </message>
    <message>
        <source>%1 files will be combined, in this order:</source>
        <translation>%1 Dateien werden wie folgt zusammengeführt:</translation>
    </message>
    <message>
        <source>Preview Files</source>
        <translation>Vorschau der Dateien</translation>
    </message>
    <message>
        <source>Files to combine</source>
        <translation>Zusammenzuführende Dateien</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ReviewUs</name>
    <message>
        <source>We strive for 5 star reviews and happy customers, so would you mind taking the time to review our app on the Mac App Store? We&apos;d sincerely appreciate it!  Support from users like you means we can continue making great products.

Also, sign up for our mailing list, and be notified of product updates and betas.

Finally, feel free to email us at %1.

Thanks again! We won&apos;t bug you anymore. :)</source>
        <translation>Wir wünschen uns 5-Sterne-Bewertungen und zufriedene Kunden. Hätten Sie kurz Zeit, unsere App im Mac App Store zu bewerten? Wir würden uns sehr freuen! Nutzer wie Sie ermöglichen es uns, weiter großartige Produkte zu entwickeln.

Abonnieren Sie auch unseren Newsletter für Neuigkeiten und Betaversionen.

Schreiben Sie uns gern eine E-Mail an %1.

Nochmals danke! Wir fragen nicht wieder. :)</translation>
    </message>
    <message>
        <source>Thanks!</source>
        <translation>Danke!</translation>
    </message>
    <message>
        <source>Please Review</source>
        <translation>Bitte bewerten</translation>
    </message>
    <message>
        <source>Review on Mac App Store</source>
        <translation>Im Mac App Store bewerten</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>Newsletter abonnieren</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please Review %1!</source>
        <translation>Bitte bewerten Sie %1!</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>Select Input Folder</source>
        <translation>Eingabeordner wählen</translation>
    </message>
    <message>
        <source>Select a folder containing files to combine.</source>
        <translation>Wählen Sie einen Ordner mit den zusammenzuführenden Dateien.</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Select a folder where your output file will appear.</source>
        <translation>Wählen Sie den Ordner, in dem die Ausgabedatei erstellt werden soll.</translation>
    </message>
    <message>
        <source>You must select input and output folders first!</source>
        <translation>Bitte wählen Sie zuerst einen Eingabe- und einen Ausgabeordner.</translation>
    </message>
    <message>
        <source>The input folder is *%1*.</source>
        <translation>Der Eingabeordner ist *%1*.</translation>
    </message>
    <message>
        <source>Please select an input folder!</source>
        <translation>Bitte wählen Sie einen Eingabeordner!</translation>
    </message>
    <message>
        <source>The output folder is *%1*.</source>
        <translation>Der Ausgabeordner ist *%1*.</translation>
    </message>
    <message>
        <source>Please select a folder for output!</source>
        <translation>Bitte wählen Sie einen Ausgabeordner!</translation>
    </message>
    <message>
        <source>Output file is *%1*. </source>
        <translation>Die Ausgabedatei ist *%1*. </translation>
    </message>
    <message>
        <source>We&apos;re done. %1 created.</source>
        <translation>Fertig. %1 wurde erstellt.</translation>
    </message>
    <message>
        <source>%1 files checked and combined.</source>
        <translation>Dateien geprüft und zusammengeführt: %1.</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was added to %1.</source>
        <translation>Abgebrochen. An %1 wurde nichts angehängt.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Combining Files</source>
        <translation>Dateien werden zusammengeführt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Combining file %1 of %2</source>
        <translation>Datei %1 von %2 wird angehängt</translation>
    </message>
    <message>
        <source>Combine multiple .txt or .csv files into a single file, in four easy steps:</source>
        <translation>Mehrere .txt- oder .csv-Dateien in vier einfachen Schritten zu einer Datei zusammenführen:</translation>
    </message>
    <message>
        <source>Step 1:</source>
        <translation>Schritt 1</translation>
    </message>
    <message>
        <source>Step 2:</source>
        <translation>Schritt 2</translation>
    </message>
    <message>
        <source>Step 3:</source>
        <translation>Schritt 3</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <translation>Ausgabedatei</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>Name der Ausgabedatei</translation>
    </message>
    <message>
        <source>Step 4:</source>
        <translation>Schritt 4</translation>
    </message>
    <message>
        <source>Combine Files</source>
        <translation>Dateien zusammenführen</translation>
    </message>
    <message>
        <source>Choose Filename for Output:</source>
        <translation>Name der Ausgabedatei:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Skip first line (Header row) in all files except first.</source>
        <translation>Kopfzeile aller Dateien außer der ersten überspringen</translation>
    </message>
    <message>
        <source>Output file type</source>
        <translation>Typ der Ausgabedatei</translation>
    </message>
    <message>
        <source>Reload Last Session</source>
        <translation>Sitzung fortsetzen</translation>
    </message>
    <message>
        <source>Add Input Filename to each row in output file.</source>
        <translation>Jeder Zeile den Namen der Eingabedatei voranstellen</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>About Marrowind</source>
        <translation>Über Marrowind</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Files combined</source>
        <translation>Zusammengeführte Dateien</translation>
    </message>
    <message>
        <source>Please select an input folder first.</source>
        <translation>Bitte wählen Sie zuerst einen Eingabeordner.</translation>
    </message>
    <message>
        <source>The input folder cannot be read: %1.</source>
        <translation>Der Eingabeordner kann nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Waiting for another job on this file…</source>
        <translation>Warten auf einen anderen Vorgang mit dieser Datei …</translation>
    </message>
</context>
<context>
    <name>XMLPreferences</name>
    <message>
        <source>Error Creating Preferences File!!!

The FolderItem was NIL! &lt;InitPrefFile&gt;</source>
        <translation>Fehler beim Anlegen der Einstellungsdatei!

Das FolderItem war NIL! &lt;InitPrefFile&gt;</translation>
    </message>
    <message>
        <source>Error Parsing the Preference File!!

The FolderItem used may not be the correct type of file!</source>
        <translation>Fehler beim Lesen der Einstellungsdatei!

Das verwendete FolderItem ist möglicherweise nicht der richtige Dateityp.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile to initialize the preferences first!</source>
        <translation>Fehler beim Anlegen der Einstellungsdatei!

Die Einstellungen müssen zuerst mit InitPrefFile initialisiert werden.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile() to initialize the preferences first!</source>
        <translation>Fehler beim Anlegen der Einstellungsdatei!

Die Einstellungen müssen zuerst mit InitPrefFile() initialisiert werden.</translation>
    </message>
    <message>
        <source>Preferences Error!

This Key does not match the assigned Type!
Key: %1</source>
        <translation>Fehler in den Einstellungen!

Dieser Schlüssel passt nicht zum zugewiesenen Typ.
Schlüssel: %1</translation>
    </message>
    <message>
        <source>Error!

The Preference Value is not a FolderItem!</source>
        <translation>Fehler!

Der Einstellungswert ist kein FolderItem.</translation>
    </message>
</context>
<context>
    <name>combineFiles</name>
    <message>
        <source>The earlier output file could not be put back in its place; it was kept as “%1”.</source>
        <translation>Die vorherige Ausgabedatei konnte nicht wiederhergestellt werden; sie wurde als „%1“ aufbewahrt.</translation>
    </message>
    <message>
        <source>This file was left out: its first line differs from the first file&apos;s.</source>
        <translation>Diese Datei wurde ausgelassen, weil ihre erste Zeile von der ersten Zeile der ersten Datei abweicht.</translation>
    </message>
    <message>
        <source>These %1 files were left out: their first lines differ from the first file&apos;s.</source>
        <translation>Diese %1 Dateien wurden ausgelassen, weil ihre erste Zeile von der ersten Zeile der ersten Datei abweicht.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>File Access Error. Contact us. the errors are output: %1</source>
        <translation>Fehler beim Dateizugriff. Bitte wenden Sie sich an uns. Die Fehler lauten: %1</translation>
    </message>
    <message>
        <source>“%1” cannot be used as the name of the output file. Please choose a name without “/” or NUL characters.</source>
        <translation>„%1“ kann nicht als Name der Ausgabedatei verwendet werden. Bitte wählen Sie einen Namen ohne „/“ oder NUL-Zeichen.</translation>
    </message>
    <message>
        <source>Please select an output folder first.</source>
        <translation>Bitte wählen Sie zuerst einen Ausgabeordner.</translation>
    </message>
    <message>
        <source>The output folder “%1” cannot be found. Please select the output folder again.</source>
        <translation>Der Ausgabeordner „%1“ wurde nicht gefunden. Bitte wählen Sie den Ausgabeordner erneut.</translation>
    </message>
    <message>
        <source>“%1” is not a folder. Please select another output folder.</source>
        <translation>„%1“ ist kein Ordner. Bitte wählen Sie einen anderen Ausgabeordner.</translation>
    </message>
    <message>
        <source>The output file “%1” cannot be written: %2.</source>
        <translation>Die Ausgabedatei „%1“ kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The output file “%1” is being written by another job.</source>
        <translation>Die Ausgabedatei „%1“ wird gerade von einem anderen Vorgang geschrieben.</translation>
    </message>
    <message>
        <source>File Access Error. No files were combined: %1.</source>
        <translation>Fehler beim Dateizugriff. Es wurden keine Dateien zusammengeführt: %1.</translation>
    </message>
    <message>
        <source>The command “%1” cannot be found, so no files were combined.</source>
        <translation>Der Befehl „%1“ wurde nicht gefunden, daher wurden keine Dateien zusammengeführt.</translation>
    </message>
    <message>
        <source>The output file was changed by another program during the job; it was left as it is.</source>
        <translation>Die Ausgabedatei wurde während des Vorgangs von einem anderen Programm geändert; sie wurde unverändert gelassen.</translation>
    </message>
    <message>
        <source>The output file “%1” could not be removed; an empty file was left.</source>
        <translation>Die Ausgabedatei „%1“ konnte nicht entfernt werden; eine leere Datei ist geblieben.</translation>
    </message>
</context>
</TS>
