<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>FileColumnDialog</name>
    <message>
        <source>File Column Name</source>
        <translation>Nom de la colonne des fichiers</translation>
    </message>
    <message>
        <source>&amp;Name the file column in the header row</source>
        <translation>&amp;Nommer la colonne des fichiers dans l’en-tête</translation>
    </message>
    <message>
        <source>Column name:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Column name</source>
        <translation>Nom de colonne</translation>
    </message>
    <message>
        <source>Used with “Add Input Filename to each row in output file.”: the header row starts with this name instead of the file&apos;s name. Every other row keeps its file&apos;s name.</source>
        <translation>Avec «&#xa0;Ajouter le nom du fichier source en tête de ligne&#xa0;», la ligne d’en-tête commence par ce nom au lieu du nom du fichier. Les autres lignes gardent le nom de leur fichier.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>HelpAbout</name>
    <message>
        <source>About AppName...</source>
        <translation>À propos de AppName</translation>
    </message>
    <message>
        <source>AppName</source>
        <translation>AppName</translation>
    </message>
    <message>
        <source>Made with care by tarnwick.</source>
        <translation>Conçu avec soin par tarnwick.</translation>
    </message>
    <message>
        <source>How it works.</source>
        <translation>Comment ça marche.</translation>
    </message>
    <message>
        <source>How it Works</source>
        <translation>Fonctionnement</translation>
    </message>
    <message>
        <source>© 2026 tarnwick</source>
        <translation>© 2026 tarnwick</translation>
    </message>
    <message>
        <source>Please send feedback and feature suggestions to:</source>
        <translation>Envoyez vos avis et suggestions à&#xa0;:</translation>
    </message>
    <message>
        <source>Feedback / Questions / Comments</source>
        <translation>Avis / Questions / Commentaires</translation>
    </message>
    <message>
        <source>Learn more at:</source>
        <translation>Plus d’infos&#xa0;:</translation>
    </message>
    <message>
        <source>Thank you for your kindness and support!</source>
        <translation>Merci pour votre aimable soutien&#x202f;!</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Join our mailing list for product updates and private betas of new products</source>
        <translation>Notre liste de diffusion&#xa0;: nouveautés et bêtas privées de nos produits</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>S’inscrire à la liste de diffusion</translation>
    </message>
    <message>
        <source>Review AppName on the Mac App Store</source>
        <translation>Évaluer AppName sur le Mac App Store</translation>
    </message>
    <message>
        <source>About %1...</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Review %1 on the Mac App Store</source>
        <translation>Évaluer %1 sur le Mac App Store</translation>
    </message>
    <message>
        <source>Marrowind makes it easy to combine many text/csv files into a single file.</source>
        <translation>Marrowind fusionne facilement de nombreux fichiers texte ou CSV en un seul fichier.</translation>
    </message>
    <message>
        <source>Marrowind picture</source>
        <translation>Image de Marrowind</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>About Marrowind...</source>
        <translation>À propos de Marrowind…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;ier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Check That Header Rows &amp;Match</source>
        <translation>Vérifier que les en-têtes &amp;correspondent</translation>
    </message>
    <message>
        <source>&amp;End Each File With a Line Break</source>
        <translation>Terminer chaque fichier par un saut de &amp;ligne</translation>
    </message>
    <message>
        <source>Remove &amp;Byte-Order Marks</source>
        <translation>Supprimer les indicateurs d’ordre des &amp;octets</translation>
    </message>
    <message>
        <source>&amp;Replace the Output File</source>
        <translation>&amp;Remplacer le fichier de sortie</translation>
    </message>
    <message>
        <source>File &amp;Column Name…</source>
        <translation>Nom de la colonne des &amp;fichiers…</translation>
    </message>
    <message>
        <source>&amp;Preview Files…</source>
        <translation>&amp;Aperçu des fichiers…</translation>
    </message>
</context>
<context>
    <name>PreviewFiles</name>
    <message>
        <source>No files would be combined.</source>
        <translation>Aucun fichier ne serait fusionné.</translation>
    </message>
    <message>
        <source>1 file will be combined:</source>
        <translation>1 fichier sera fusionné&#xa0;:</translation>
    </message>
    <message>
        <source>%1 files will be combined, in this order:</source>
        <translation>%1 fichiers seront fusionnés, dans cet ordre&#xa0;:</translation>
    </message>
    <message>
        <source>Preview Files</source>
        <translation>Aperçu des fichiers</translation>
    </message>
    <message>
        <source>Files to combine</source>
        <translation>Fichiers à fusionner</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ReviewUs</name>
    <message>
        <source>We strive for 5 star reviews and happy customers, so would you mind taking the time to review our app on the Mac App Store? We&apos;d sincerely appreciate it!  Support from users like you means we can continue making great products.

Also, sign up for our mailing list, and be notified of product updates and betas.

Finally, feel free to email us at %1.

Thanks again! We won&apos;t bug you anymore. :)</source>
        <translation>Nous visons les avis 5 étoiles et des clients heureux&#xa0;: auriez-vous un instant pour évaluer notre app sur le Mac App Store&#x202f;? Nous vous en serions très reconnaissants&#x202f;! Votre soutien nous permet de continuer à créer d’excellents produits.

Inscrivez-vous aussi à notre liste de diffusion pour suivre nos nouveautés et nos bêtas.

Enfin, écrivez-nous à %1.

Encore merci&#x202f;! Nous ne vous dérangerons plus. :)</translation>
    </message>
    <message>
        <source>Thanks!</source>
        <translation>Merci&#x202f;!</translation>
    </message>
    <message>
        <source>Please Review</source>
        <translation>Votre avis compte</translation>
    </message>
    <message>
        <source>Review on Mac App Store</source>
        <translation>Évaluer sur le Mac App Store</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>S’inscrire à la liste de diffusion</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please Review %1!</source>
        <translation>Merci d’évaluer %1&#x202f;!</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>Select Input Folder</source>
        <translation>Choisir le dossier source</translation>
    </message>
    <message>
        <source>Select a folder containing files to combine.</source>
        <translation>Choisissez un dossier contenant les fichiers à fusionner.</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Choisir la destination</translation>
    </message>
    <message>
        <source>Select a folder where your output file will appear.</source>
        <translation>Choisissez le dossier où sera créé votre fichier de sortie.</translation>
    </message>
    <message>
        <source>You must select input and output folders first!</source>
        <translation>Vous devez d’abord choisir le dossier source et le dossier de destination&#x202f;!</translation>
    </message>
    <message>
        <source>The input folder is *%1*.</source>
        <translation>Le dossier source est *%1*.</translation>
    </message>
    <message>
        <source>Please select an input folder!</source>
        <translation>Veuillez choisir un dossier source&#x202f;!</translation>
    </message>
    <message>
        <source>The output folder is *%1*.</source>
        <translation>Le dossier de destination est *%1*.</translation>
    </message>
    <message>
        <source>Please select a folder for output!</source>
        <translation>Veuillez choisir un dossier de destination&#x202f;!</translation>
    </message>
    <message>
        <source>Output file is *%1*. </source>
        <translation>Le fichier de sortie est *%1*. </translation>
    </message>
    <message>
        <source>We&apos;re done. %1 created.</source>
        <translation>Terminé. %1 a été créé.</translation>
    </message>
    <message>
        <source>%1 files checked and combined.</source>
        <translation>Fichiers vérifiés et fusionnés&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was added to %1.</source>
        <translation>Annulé. Rien n’a été ajouté à %1.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Combining Files</source>
        <translation>Fusion des fichiers</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Combining file %1 of %2</source>
        <translation>Fusion du fichier %1 sur %2</translation>
    </message>
    <message>
        <source>Combine multiple .txt or .csv files into a single file, in four easy steps:</source>
        <translation>Fusionnez plusieurs fichiers .txt ou .csv en un seul, en quatre étapes simples&#xa0;:</translation>
    </message>
    <message>
        <source>Step 1:</source>
        <translation>Étape 1&#xa0;:</translation>
    </message>
    <message>
        <source>Step 2:</source>
        <translation>Étape 2&#xa0;:</translation>
    </message>
    <message>
        <source>Step 3:</source>
        <translation>Étape 3&#xa0;:</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <translation>FichierDeSortie</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>Nom du fichier de sortie</translation>
    </message>
    <message>
        <source>Step 4:</source>
        <translation>Étape 4&#xa0;:</translation>
    </message>
    <message>
        <source>Combine Files</source>
        <translation>Fusionner les fichiers</translation>
    </message>
    <message>
        <source>Choose Filename for Output:</source>
        <translation>Nom du fichier de sortie&#xa0;:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Skip first line (Header row) in all files except first.</source>
        <translation>Ignorer l’en-tête de chaque fichier, sauf du premier</translation>
    </message>
    <message>
        <source>Output file type</source>
        <translation>Type du fichier de sortie</translation>
    </message>
    <message>
        <source>Reload Last Session</source>
        <translation>Rouvrir la session</translation>
    </message>
    <message>
        <source>Add Input Filename to each row in output file.</source>
        <translation>Ajouter le nom du fichier source en tête de ligne</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>About Marrowind</source>
        <translation>À propos de Marrowind</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Résultat&#xa0;:</translation>
    </message>
    <message>
        <source>Files combined</source>
        <translation>Fichiers fusionnés</translation>
    </message>
    <message>
        <source>Please select an input folder first.</source>
        <translation>Veuillez d’abord choisir un dossier source.</translation>
    </message>
    <message>
        <source>The input folder cannot be read: %1.</source>
        <translation>Impossible de lire le dossier source&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Waiting for another job on this file…</source>
        <translation>En attente d’une autre tâche sur ce fichier…</translation>
    </message>
</context>
<context>
    <name>XMLPreferences</name>
    <message>
        <source>Error Creating Preferences File!!!

The FolderItem was NIL! &lt;InitPrefFile&gt;</source>
        <translation>Erreur lors de la création du fichier de préférences&#x202f;!

Le FolderItem était NIL&#x202f;! &lt;InitPrefFile&gt;</translation>
    </message>
    <message>
        <source>Error Parsing the Preference File!!

The FolderItem used may not be the correct type of file!</source>
        <translation>Erreur lors de la lecture du fichier de préférences&#x202f;!

Le FolderItem utilisé n’est peut-être pas le bon type de fichier.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile to initialize the preferences first!</source>
        <translation>Erreur lors de la création du fichier de préférences&#x202f;!

Vous devez d’abord appeler InitPrefFile pour initialiser les préférences.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile() to initialize the preferences first!</source>
        <translation>Erreur lors de la création du fichier de préférences&#x202f;!

Vous devez d’abord appeler InitPrefFile() pour initialiser les préférences.</translation>
    </message>
    <message>
        <source>Preferences Error!

This Key does not match the assigned Type!
Key: %1</source>
        <translation>Erreur de préférences&#x202f;!

Cette clé ne correspond pas au type qui lui est attribué.
Clé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Error!

The Preference Value is not a FolderItem!</source>
        <translation>Erreur&#x202f;!

La valeur de préférence n’est pas un FolderItem.</translation>
    </message>
</context>
<context>
    <name>combineFiles</name>
    <message>
        <source>The earlier output file could not be put back in its place; it was kept as “%1”.</source>
        <translation>L’ancien fichier de sortie n’a pas pu être remis en place&#x202f;; il a été conservé sous le nom «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>This file was left out: its first line differs from the first file&apos;s.</source>
        <translation>Ce fichier a été écarté&#xa0;: sa première ligne diffère de celle du premier fichier.</translation>
    </message>
    <message>
        <source>These %1 files were left out: their first lines differ from the first file&apos;s.</source>
        <translation>Ces %1 fichiers ont été écartés&#xa0;: leur première ligne diffère de celle du premier fichier.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
    <message>
        <source>File Access Error. Contact us. the errors are output: %1</source>
        <translation>Erreur d’accès aux fichiers. Contactez-nous. Les erreurs sont&#xa0;: %1</translation>
    </message>
    <message>
        <source>“%1” cannot be used as the name of the output file. Please choose a name without “/” or NUL characters.</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas servir de nom au fichier de sortie. Choisissez un nom sans «&#xa0;/&#xa0;» ni caractère NUL.</translation>
    </message>
    <message>
        <source>Please select an output folder first.</source>
        <translation>Choisissez d’abord le dossier de destination.</translation>
    </message>
    <message>
        <source>The output folder “%1” cannot be found. Please select the output folder again.</source>
        <translation>Le dossier de destination «&#xa0;%1&#xa0;» est introuvable. Choisissez à nouveau le dossier de destination.</translation>
    </message>
    <message>
        <source>“%1” is not a folder. Please select another output folder.</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un dossier. Choisissez un autre dossier de destination.</translation>
    </message>
    <message>
        <source>The output file “%1” cannot be written: %2.</source>
        <translation>Le fichier de sortie «&#xa0;%1&#xa0;» ne peut pas être écrit&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The output file “%1” is being written by another job.</source>
        <translation>Le fichier de sortie «&#xa0;%1&#xa0;» est en cours d’écriture par une autre tâche.</translation>
    </message>
    <message>
        <source>File Access Error. No files were combined: %1.</source>
        <translation>Erreur d’accès aux fichiers. Aucun fichier n’a été fusionné&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The command “%1” cannot be found, so no files were combined.</source>
        <translation>La commande «&#xa0;%1&#xa0;» est introuvable&#x202f;; aucun fichier n’a été fusionné.</translation>
    </message>
    <message>
        <source>The output file was changed by another program during the job; it was left as it is.</source>
        <translation>Le fichier de sortie a été modifié par un autre programme pendant la tâche&#x202f;; il a été laissé tel quel.</translation>
    </message>
    <message>
        <source>The output file “%1” could not be removed; an empty file was left.</source>
        <translation>Le fichier de sortie «&#xa0;%1&#xa0;» n’a pas pu être supprimé&#x202f;; un fichier vide a été laissé.</translation>
    </message>
</context>
</TS>
