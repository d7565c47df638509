<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>FileColumnDialog</name>
    <message>
        <source>File Column Name</source>
        <translation>Nombre de la columna de archivo</translation>
    </message>
    <message>
        <source>&amp;Name the file column in the header row</source>
        <translation>&amp;Nombrar la columna de archivo en el encabezado</translation>
    </message>
    <message>
        <source>Column name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>file</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>Column name</source>
        <translation>Nombre de columna</translation>
    </message>
    <message>
        <source>Used with “Add Input Filename to each row in output file.”: the header row starts with this name instead of the file&apos;s name. Every other row keeps its file&apos;s name.</source>
        <translation>Se usa con «Anteponer el nombre del archivo de entrada a cada fila»: el encabezado empieza con este nombre en lugar del nombre del archivo. Las demás filas conservan el nombre de su archivo.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>HelpAbout</name>
    <message>
        <source>About AppName...</source>
        <translation>Acerca de AppName</translation>
    </message>
    <message>
        <source>AppName</source>
        <translation>AppName</translation>
    </message>
    <message>
        <source>Made with care by tarnwick.</source>
        <translation>Con cariño, de tarnwick.</translation>
    </message>
    <message>
        <source>How it works.</source>
        <translation>Cómo funciona.</translation>
    </message>
    <message>
        <source>How it Works</source>
        <translation>Cómo funciona</translation>
    </message>
    <message>
        <source>© 2026 tarnwick</source>
        <translation>© 2026 tarnwick</translation>
    </message>
    <message>
        <source>Please send feedback and feature suggestions to:</source>
        <translation>Envíe sus opiniones y sugerencias a:</translation>
    </message>
    <message>
        <source>Feedback / Questions / Comments</source>
        <translation>Opiniones / Preguntas / Comentarios</translation>
    </message>
    <message>
        <source>Learn more at:</source>
        <translation>Visítenos en:</translation>
    </message>
    <message>
        <source>Thank you for your kindness and support!</source>
        <translation>¡Gracias por su amabilidad y su apoyo!</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Join our mailing list for product updates and private betas of new products</source>
        <translation>Nuestra lista de correo: novedades y betas privadas de nuevos productos</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>Suscribirse a la lista de correo</translation>
    </message>
    <message>
        <source>Review AppName on the Mac App Store</source>
        <translation>Valorar AppName en la Mac App Store</translation>
    </message>
    <message>
        <source>About %1...</source>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <source>Review %1 on the Mac App Store</source>
        <translation>Valorar %1 en la Mac App Store</translation>
    </message>
    <message>
        <source>Marrowind makes it easy to combine many text/csv files into a single file.</source>
        <translation>Marrowind permite combinar fácilmente muchos archivos de texto o CSV en uno solo.</translation>
    </message>
    <message>
        <source>Marrowind picture</source>
        <translation>Imagen de Marrowind</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>About Marrowind...</source>
        <translation>Acerca de Marrowind…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Seleccionar todo</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>Check That Header Rows &amp;Match</source>
        <translation>Comprobar que los encabezados &amp;coinciden</translation>
    </message>
    <message>
        <source>&amp;End Each File With a Line Break</source>
        <translation>Terminar cada archivo con un salto de &amp;línea</translation>
    </message>
    <message>
        <source>Remove &amp;Byte-Order Marks</source>
        <translation>Quitar las marcas de orden de &amp;bytes</translation>
    </message>
    <message>
        <source>&amp;Replace the Output File</source>
        <translation>&amp;Reemplazar el archivo de salida</translation>
    </message>
    <message>
        <source>File &amp;Column Name…</source>
        <translation>Nombre de la columna de &amp;archivo…</translation>
    </message>
    <message>
        <source>&amp;Preview Files…</source>
        <translation>&amp;Vista previa de los archivos…</translation>
    </message>
</context>
<context>
    <name>PreviewFiles</name>
    <message>
        <source>No files would be combined.</source>
        <translation>No se combinaría ningún archivo.</translation>
    </message>
    <message>
        <source>1 file will be combined:</source>
        <translation>Se combinará 1 archivo:</translation>
    </message>
    <message>
        <source>%1 files will be combined, in this order:</source>
        <translation>Se combinarán %1 archivos, en este orden:</translation>
    </message>
    <message>
        <source>Preview Files</source>
        <translation>Vista previa de los archivos</translation>
    </message>
    <message>
        <source>Files to combine</source>
        <translation>Archivos que se combinarán</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>ReviewUs</name>
    <message>
        <source>We strive for 5 star reviews and happy customers, so would you mind taking the time to review our app on the Mac App Store? We&apos;d sincerely appreciate it!  Support from users like you means we can continue making great products.

Also, sign up for our mailing list, and be notified of product updates and betas.

Finally, feel free to email us at %1.

Thanks again! We won&apos;t bug you anymore. :)</source>
        <translation>Aspiramos a valoraciones de 5 estrellas y clientes felices. ¿Podría dedicar un momento a valorar nuestra app en la Mac App Store? ¡Se lo agradeceríamos mucho! Su apoyo nos permite seguir creando grandes productos.

Suscríbase también a nuestra lista de correo para conocer novedades y betas.

Por último, escríbanos a %1.

¡Gracias de nuevo! No volveremos a molestarle. :)</translation>
    </message>
    <message>
        <source>Thanks!</source>
        <translation>¡Gracias!</translation>
    </message>
    <message>
        <source>Please Review</source>
        <translation>Valórenos</translation>
    </message>
    <message>
        <source>Review on Mac App Store</source>
        <translation>Valorar en la Mac App Store</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>Suscribirse a la lista de correo</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please Review %1!</source>
        <translation>¡Por favor, valore %1!</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>Select Input Folder</source>
        <translation>Elegir carpeta de entrada</translation>
    </message>
    <message>
        <source>Select a folder containing files to combine.</source>
        <translation>Seleccione una carpeta con los archivos que desea combinar.</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Elegir carpeta de salida</translation>
    </message>
    <message>
        <source>Select a folder where your output file will appear.</source>
        <translation>Seleccione la carpeta donde se creará el archivo de salida.</translation>
    </message>
    <message>
        <source>You must select input and output folders first!</source>
        <translation>¡Primero debe seleccionar las carpetas de entrada y de salida!</translation>
    </message>
    <message>
        <source>The input folder is *%1*.</source>
        <translation>La carpeta de entrada es *%1*.</translation>
    </message>
    <message>
        <source>Please select an input folder!</source>
        <translation>¡Seleccione una carpeta de entrada!</translation>
    </message>
    <message>
        <source>The output folder is *%1*.</source>
        <translation>La carpeta de salida es *%1*.</translation>
    </message>
    <message>
        <source>Please select a folder for output!</source>
        <translation>¡Seleccione una carpeta de salida!</translation>
    </message>
    <message>
        <source>Output file is *%1*. </source>
        <translation>El archivo de salida es *%1*. </translation>
    </message>
    <message>
        <source>We&apos;re done. %1 created.</source>
        <translation>Listo. Se creó %1.</translation>
    </message>
    <message>
        <source>%1 files checked and combined.</source>
        <translation>Archivos revisados y combinados: %1.</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was added to %1.</source>
        <translation>Cancelado. No se añadió nada a %1.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleccionar</translation>
    </message>
    <message>
        <source>Combining Files</source>
        <translation>Combinando archivos</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Combining file %1 of %2</source>
        <translation>Combinando archivo %1 de %2</translation>
    </message>
    <message>
        <source>Combine multiple .txt or .csv files into a single file, in four easy steps:</source>
        <translation>Combine varios archivos .txt o .csv en uno solo, en cuatro sencillos pasos:</translation>
    </message>
    <message>
        <source>Step 1:</source>
        <translation>Paso 1:</translation>
    </message>
    <message>
        <source>Step 2:</source>
        <translation>Paso 2:</translation>
    </message>
    <message>
        <source>Step 3:</source>
        <translation>Paso 3:</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <translation>ArchivoDeSalida</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>Nombre del archivo de salida</translation>
    </message>
    <message>
        <source>Step 4:</source>
        <translation>Paso 4:</translation>
    </message>
    <message>
        <source>Combine Files</source>
        <translation>Combinar archivos</translation>
    </message>
    <message>
        <source>Choose Filename for Output:</source>
        <translation>Nombre del archivo de salida:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Skip first line (Header row) in all files except first.</source>
        <translation>Omitir el encabezado salvo en el primer archivo</translation>
    </message>
    <message>
        <source>Output file type</source>
        <translation>Tipo de archivo de salida</translation>
    </message>
    <message>
        <source>Reload Last Session</source>
        <translation>Recuperar sesión</translation>
    </message>
    <message>
        <source>Add Input Filename to each row in output file.</source>
        <translation>Anteponer el nombre del archivo de entrada a cada fila</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>About Marrowind</source>
        <translation>Acerca de Marrowind</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Resultado:</translation>
    </message>
    <message>
        <source>Files combined</source>
        <translation>Archivos combinados</translation>
    </message>
    <message>
        <source>Please select an input folder first.</source>
        <translation>Seleccione primero una carpeta de entrada.</translation>
    </message>
    <message>
        <source>The input folder cannot be read: %1.</source>
        <translation>No se puede leer la carpeta de entrada: %1.</translation>
    </message>
    <message>
        <source>Waiting for another job on this file…</source>
        <translation>Esperando a otra tarea con este archivo…</translation>
    </message>
</context>
<context>
    <name>XMLPreferences</name>
    <message>
        <source>Error Creating Preferences File!!!

The FolderItem was NIL! &lt;InitPrefFile&gt;</source>
        <translation>¡Error al crear el archivo de preferencias!

¡El FolderItem era NIL! &lt;InitPrefFile&gt;</translation>
    </message>
    <message>
        <source>Error Parsing the Preference File!!

The FolderItem used may not be the correct type of file!</source>
        <translation>¡Error al leer el archivo de preferencias!

Es posible que el FolderItem usado no sea el tipo de archivo correcto.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile to initialize the preferences first!</source>
        <translation>¡Error al crear el archivo de preferencias!

Primero debe llamar a InitPrefFile para inicializar las preferencias.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile() to initialize the preferences first!</source>
        <translation>¡Error al crear el archivo de preferencias!

Primero debe llamar a InitPrefFile() para inicializar las preferencias.</translation>
    </message>
    <message>
        <source>Preferences Error!

This Key does not match the assigned Type!
Key: %1</source>
        <translation>¡Error de preferencias!

Esta clave no coincide con el tipo asignado.
Clave: %1</translation>
    </message>
    <message>
        <source>Error!

The Preference Value is not a FolderItem!</source>
        <translation>¡Error!

El valor de la preferencia no es un FolderItem.</translation>
    </message>
</context>
<context>
    <name>combineFiles</name>
    <message>
        <source>The earlier output file could not be put back in its place; it was kept as “%1”.</source>
        <translation>No se pudo restaurar el archivo de salida anterior; se conservó como «%1».</translation>
    </message>
    <message>
        <source>This file was left out: its first line differs from the first file&apos;s.</source>
        <translation>Se omitió este archivo: su primera línea es distinta de la del primer archivo.</translation>
    </message>
    <message>
        <source>These %1 files were left out: their first lines differ from the first file&apos;s.</source>
        <translation>Se omitieron estos %1 archivos: su primera línea es distinta de la del primer archivo.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>File Access Error. Contact us. the errors are output: %1</source>
        <translation>Error de acceso a archivos. Póngase en contacto con nosotros. Los errores son: %1</translation>
    </message>
    <message>
        <source>“%1” cannot be used as the name of the output file. Please choose a name without “/” or NUL characters.</source>
        <translation>«%1» no se puede usar como nombre del archivo de salida. Elija un nombre sin «/» ni caracteres NUL.</translation>
    </message>
    <message>
        <source>Please select an output folder first.</source>
        <translation>Primero elija una carpeta de salida.</translation>
    </message>
    <message>
        <source>The output folder “%1” cannot be found. Please select the output folder again.</source>
        <translation>No se encuentra la carpeta de salida «%1». Vuelva a elegir la carpeta de salida.</translation>
    </message>
    <message>
        <source>“%1” is not a folder. Please select another output folder.</source>
        <translation>«%1» no es una carpeta. Elija otra carpeta de salida.</translation>
    </message>
    <message>
        <source>The output file “%1” cannot be written: %2.</source>
        <translation>No se puede escribir el archivo de salida «%1»: %2.</translation>
    </message>
    <message>
        <source>The output file “%1” is being written by another job.</source>
        <translation>Otra tarea está escribiendo el archivo de salida «%1».</translation>
    </message>
    <message>
        <source>File Access Error. No files were combined: %1.</source>
        <translation>Error de acceso a archivos. No se combinó ningún archivo: %1.</translation>
    </message>
    <message>
        <source>The command “%1” cannot be found, so no files were combined.</source>
        <translation>No se encuentra el comando «%1», así que no se combinó ningún archivo.</translation>
    </message>
    <message>
        <source>The output file was changed by another program during the job; it was left as it is.</source>
        <translation>Otro programa modificó el archivo de salida durante la tarea; se dejó tal como está.</translation>
    </message>
    <message>
        <source>The output file “%1” could not be removed; an empty file was left.</source>
        <translation>No se pudo eliminar el archivo de salida «%1»; quedó un archivo vacío.</translation>
    </message>
</context>
</TS>
