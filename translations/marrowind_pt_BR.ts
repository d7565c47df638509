<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>FileColumnDialog</name>
    <message>
        <source>File Column Name</source>
        <translation>Nome da coluna de arquivo</translation>
    </message>
    <message>
        <source>&amp;Name the file column in the header row</source>
        <translation>Dar &amp;nome à coluna de arquivo no cabeçalho</translation>
    </message>
    <message>
        <source>Column name:</source>
        <translation>Nome da coluna:</translation>
    </message>
    <message>
        <source>file</source>
        <translation>arquivo</translation>
    </message>
    <message>
        <source>Column name</source>
        <translation>Nome da coluna</translation>
    </message>
    <message>
        <source>Used with “Add Input Filename to each row in output file.”: the header row starts with this name instead of the file&apos;s name. Every other row keeps its file&apos;s name.</source>
        <translation>Usado com “Iniciar cada linha com o nome do arquivo de entrada”: o cabeçalho começa com este nome em vez do nome do arquivo. As demais linhas mantêm o nome do seu arquivo.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
        <translation>Sobre o AppName</translation>
    </message>
    <message>
        <source>AppName</source>
        <translation>AppName</translation>
    </message>
    <message>
        <source>Made with care by tarnwick.</source>
        <translation>Com carinho, tarnwick.</translation>
    </message>
    <message>
        <source>How it works.</source>
        <translation>Como funciona.</translation>
    </message>
    <message>
        <source>How it Works</source>
        <translation>Como funciona</translation>
    </message>
    <message>
        <source>© 2026 tarnwick</source>
        <translation>© 2026 tarnwick</translation>
    </message>
    <message>
        <source>Please send feedback and feature suggestions to:</source>
        <translation>Envie opiniões e sugestões para:</translation>
    </message>
    <message>
        <source>Feedback / Questions / Comments</source>
        <translation>Opiniões / Dúvidas / Comentários</translation>
    </message>
    <message>
        <source>Learn more at:</source>
        <translation>Saiba mais:</translation>
    </message>
    <message>
        <source>Thank you for your kindness and support!</source>
        <translation>Obrigado pela gentileza e pelo apoio!</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Join our mailing list for product updates and private betas of new products</source>
        <translation>Nossa lista de e-mails: novidades e betas privados de novos produtos</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>Assinar a lista de e-mails</translation>
    </message>
    <message>
        <source>Review AppName on the Mac App Store</source>
        <translation>Avaliar o AppName na Mac App Store</translation>
    </message>
    <message>
        <source>About %1...</source>
        <translation>Sobre o %1</translation>
    </message>
    <message>
        <source>Review %1 on the Mac App Store</source>
        <translation>Avaliar o %1 na Mac App Store</translation>
    </message>
    <message>
        <source>Marrowind makes it easy to combine many text/csv files into a single file.</source>
        <translation>Com o Marrowind, é fácil combinar muitos arquivos de texto ou CSV em um só.</translation>
    </message>
    <message>
        <source>Marrowind picture</source>
        <translation>Imagem do Marrowind</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>About Marrowind...</source>
        <translation>Sobre o Marrowind…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;olar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Excluir</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Selecionar tudo</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opções</translation>
    </message>
    <message>
        <source>Check That Header Rows &amp;Match</source>
        <translation>Verificar se os cabeçalhos &amp;coincidem</translation>
    </message>
    <message>
        <source>&amp;End Each File With a Line Break</source>
        <translation>Terminar cada arquivo com uma &amp;quebra de linha</translation>
    </message>
    <message>
        <source>Remove &amp;Byte-Order Marks</source>
        <translation>Remover marcas de ordem de &amp;bytes</translation>
    </message>
    <message>
        <source>&amp;Replace the Output File</source>
        <translation>&amp;Substituir o arquivo de saída</translation>
    </message>
    <message>
        <source>File &amp;Column Name…</source>
        <translation>Nome da coluna de &amp;arquivo…</translation>
    </message>
    <message>
        <source>&amp;Preview Files…</source>
        <translation>&amp;Prévia dos arquivos…</translation>
    </message>
</context>
<context>
    <name>PreviewFiles</name>
    <message>
        <source>No files would be combined.</source>
        <translation>Nenhum arquivo seria combinado.</translation>
    </message>
    <message>
        <source>1 file will be combined:</source>
        <translation>1 arquivo será combinado:</translation>
    </message>
    <message>
        <source>%1 files will be combined, in this order:</source>
        <translation>%1 arquivos serão combinados, nesta ordem:</translation>
    </message>
    <message>
        <source>Preview Files</source>
        <translation>Prévia dos arquivos</translation>
    </message>
    <message>
        <source>Files to combine</source>
        <translation>Arquivos a combinar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>ReviewUs</name>
    <message>
        <source>We strive for 5 star reviews and happy customers, so would you mind taking the time to review our app on the Mac App Store? We&apos;d sincerely appreciate it!  Support from users like you means we can continue making great products.

Also, sign up for our mailing list, and be notified of product updates and betas.

Finally, feel free to email us at %1.

Thanks again! We won&apos;t bug you anymore. :)</source>
        <translation>Buscamos avaliações 5 estrelas e clientes felizes. Você poderia reservar um momento para avaliar nosso app na Mac App Store? Ficaríamos muito gratos! O apoio de usuários como você nos permite continuar criando ótimos produtos.

Assine também nossa lista de e-mails para saber das novidades e versões beta.

Por fim, fique à vontade para nos escrever em %1.

Obrigado mais uma vez! Não vamos mais incomodar você. :)</translation>
    </message>
    <message>
        <source>Thanks!</source>
        <translation>Obrigado!</translation>
    </message>
    <message>
        <source>Please Review</source>
        <translation>Avalie-nos</translation>
    </message>
    <message>
        <source>Review on Mac App Store</source>
        <translation>Avaliar na Mac App Store</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>Assinar a lista de e-mails</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please Review %1!</source>
        <translation>Avalie o %1, por favor!</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>Select Input Folder</source>
        <translation>Escolher pasta de entrada</translation>
    </message>
    <message>
        <source>Select a folder containing files to combine.</source>
        <translation>Escolha uma pasta com os arquivos que deseja combinar.</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Escolher pasta de saída</translation>
    </message>
    <message>
        <source>Select a folder where your output file will appear.</source>
        <translation>Escolha a pasta onde o arquivo de saída será criado.</translation>
    </message>
    <message>
        <source>You must select input and output folders first!</source>
        <translation>Você precisa escolher as pastas de entrada e de saída primeiro!</translation>
    </message>
    <message>
        <source>The input folder is *%1*.</source>
        <translation>A pasta de entrada é *%1*.</translation>
    </message>
    <message>
        <source>Please select an input folder!</source>
        <translation>Escolha uma pasta de entrada!</translation>
    </message>
    <message>
        <source>The output folder is *%1*.</source>
        <translation>A pasta de saída é *%1*.</translation>
    </message>
    <message>
        <source>Please select a folder for output!</source>
        <translation>Escolha uma pasta de saída!</translation>
    </message>
    <message>
        <source>Output file is *%1*. </source>
        <translation>O arquivo de saída é *%1*. </translation>
    </message>
    <message>
        <source>We&apos;re done. %1 created.</source>
        <translation>Pronto. %1 foi criado.</translation>
    </message>
    <message>
        <source>%1 files checked and combined.</source>
        <translation>Arquivos verificados e combinados: %1.</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was added to %1.</source>
        <translation>Cancelado. Nada foi adicionado a %1.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Escolher</translation>
    </message>
    <message>
        <source>Combining Files</source>
        <translation>Combinando arquivos</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Combining file %1 of %2</source>
        <translation>Combinando arquivo %1 de %2</translation>
    </message>
    <message>
        <source>Combine multiple .txt or .csv files into a single file, in four easy steps:</source>
        <translation>Combine vários arquivos .txt ou .csv em um só, em quatro passos simples:</translation>
    </message>
    <message>
        <source>Step 1:</source>
        <translation>Passo 1:</translation>
    </message>
    <message>
        <source>Step 2:</source>
        <translation>Passo 2:</translation>
    </message>
    <message>
        <source>Step 3:</source>
        <translation>Passo 3:</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <translation>ArquivoDeSaída</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>Nome do arquivo de saída</translation>
    </message>
    <message>
        <source>Step 4:</source>
        <translation>Passo 4:</translation>
    </message>
    <message>
        <source>Combine Files</source>
        <translation>Combinar arquivos</translation>
    </message>
    <message>
        <source>Choose Filename for Output:</source>
        <translation>Nome do arquivo de saída:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Skip first line (Header row) in all files except first.</source>
        <translation>Pular a 1ª linha (cabeçalho), exceto no primeiro arquivo</translation>
    </message>
    <message>
        <source>Output file type</source>
        <translation>Tipo do arquivo de saída</translation>
    </message>
    <message>
        <source>Reload Last Session</source>
        <translation>Recarregar sessão</translation>
    </message>
    <message>
        <source>Add Input Filename to each row in output file.</source>
        <translation>Iniciar cada linha com o nome do arquivo de entrada</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>About Marrowind</source>
        <translation>Sobre o Marrowind</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Resultado:</translation>
    </message>
    <message>
        <source>Files combined</source>
        <translation>Arquivos combinados</translation>
    </message>
    <message>
        <source>Please select an input folder first.</source>
        <translation>Escolha primeiro uma pasta de entrada.</translation>
    </message>
    <message>
        <source>The input folder cannot be read: %1.</source>
        <translation>Não é possível ler a pasta de entrada: %1.</translation>
    </message>
    <message>
        <source>Waiting for another job on this file…</source>
        <translation>Aguardando outra tarefa neste arquivo…</translation>
    </message>
</context>
<context>
    <name>XMLPreferences</name>
    <message>
        <source>Error Creating Preferences File!!!

The FolderItem was NIL! &lt;InitPrefFile&gt;</source>
        <translation>Erro ao criar o arquivo de preferências!

O FolderItem era NIL! &lt;InitPrefFile&gt;</translation>
    </message>
    <message>
        <source>Error Parsing the Preference File!!

The FolderItem used may not be the correct type of file!</source>
        <translation>Erro ao ler o arquivo de preferências!

O FolderItem usado pode não ser o tipo de arquivo correto.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile to initialize the preferences first!</source>
        <translation>Erro ao criar o arquivo de preferências!

Chame InitPrefFile primeiro para inicializar as preferências.</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile() to initialize the preferences first!</source>
        <translation>Erro ao criar o arquivo de preferências!

Chame InitPrefFile() primeiro para inicializar as preferências.</translation>
    </message>
    <message>
        <source>Preferences Error!

This Key does not match the assigned Type!
Key: %1</source>
        <translation>Erro nas preferências!

Esta chave não corresponde ao tipo atribuído.
Chave: %1</translation>
    </message>
    <message>
        <source>Error!

The Preference Value is not a FolderItem!</source>
        <translation>Erro!

O valor da preferência não é um FolderItem.</translation>
    </message>
</context>
<context>
    <name>combineFiles</name>
    <message>
        <source>The earlier output file could not be put back in its place; it was kept as “%1”.</source>
        <translation>Não foi possível restaurar o arquivo de saída anterior; ele foi mantido como “%1”.</translation>
    </message>
    <message>
        <source>This file was left out: its first line differs from the first file&apos;s.</source>
        <translation>Este arquivo foi deixado de fora: sua primeira linha difere da do primeiro arquivo.</translation>
    </message>
    <message>
        <source>These %1 files were left out: their first lines differ from the first file&apos;s.</source>
        <translation>Estes %1 arquivos foram deixados de fora: a primeira linha deles difere da do primeiro arquivo.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>e mais %1</translation>
    </message>
    <message>
        <source>File Access Error. Contact us. the errors are output: %1</source>
        <translation>Erro de acesso a arquivos. Entre em contato conosco. Os erros são: %1</translation>
    </message>
    <message>
        <source>“%1” cannot be used as the name of the output file. Please choose a name without “/” or NUL characters.</source>
        <translation>“%1” não pode ser usado como nome do arquivo de saída. Escolha um nome sem “/” nem caracteres NUL.</translation>
    </message>
    <message>
        <source>Please select an output folder first.</source>
        <translation>Escolha primeiro uma pasta de saída.</translation>
    </message>
    <message>
        <source>The output folder “%1” cannot be found. Please select the output folder again.</source>
        <translation>A pasta de saída “%1” não foi encontrada. Escolha a pasta de saída novamente.</translation>
    </message>
    <message>
        <source>“%1” is not a folder. Please select another output folder.</source>
        <translation>“%1” não é uma pasta. Escolha outra pasta de saída.</translation>
    </message>
    <message>
        <source>The output file “%1” cannot be written: %2.</source>
        <translation>Não é possível gravar o arquivo de saída “%1”: %2.</translation>
    </message>
    <message>
        <source>The output file “%1” is being written by another job.</source>
        <translation>O arquivo de saída “%1” está sendo gravado por outra tarefa.</translation>
    </message>
    <message>
        <source>File Access Error. No files were combined: %1.</source>
        <translation>Erro de acesso a arquivos. Nenhum arquivo foi combinado: %1.</translation>
    </message>
    <message>
        <source>The command “%1” cannot be found, so no files were combined.</source>
        <translation>O comando “%1” não foi encontrado, então nenhum arquivo foi combinado.</translation>
    </message>
    <message>
        <source>The output file was changed by another program during the job; it was left as it is.</source>
        <translation>O arquivo de saída foi alterado por outro programa durante a tarefa; ele foi deixado como está.</translation>
    </message>
    <message>
        <source>The output file “%1” could not be removed; an empty file was left.</source>
        <translation>Não foi possível remover o arquivo de saída “%1”; ficou um arquivo vazio.</translation>
    </message>
</context>
</TS>
