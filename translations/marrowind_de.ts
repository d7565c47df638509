<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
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
        <source>Marrowind</source>
        <translation>Marrowind</translation>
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
        <source>Marrowind</source>
        <translation>Marrowind</translation>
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
</TS>
