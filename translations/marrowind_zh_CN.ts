<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>FileColumnDialog</name>
    <message>
        <source>File Column Name</source>
        <translation>文件列名称</translation>
    </message>
    <message>
        <source>&amp;Name the file column in the header row</source>
        <translation>在标题行中为文件列命名(&amp;N)</translation>
    </message>
    <message>
        <source>Column name:</source>
        <translation>列名：</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Column name</source>
        <translation>列名</translation>
    </message>
    <message>
        <source>Used with “Add Input Filename to each row in output file.”: the header row starts with this name instead of the file&apos;s name. Every other row keeps its file&apos;s name.</source>
        <translation>与“在输出文件每一行的开头添加输入文件名”一起使用：标题行以此名称开头，而不是文件名。其他各行仍保留各自的文件名。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>HelpAbout</name>
    <message>
        <source>About AppName...</source>
        <translation>关于 AppName</translation>
    </message>
    <message>
        <source>AppName</source>
        <translation>AppName</translation>
    </message>
    <message>
        <source>Made with care by tarnwick.</source>
        <translation>tarnwick 用心打造</translation>
    </message>
    <message>
        <source>How it works.</source>
        <translation>工作原理。</translation>
    </message>
    <message>
        <source>How it Works</source>
        <translation>工作原理</translation>
    </message>
    <message>
        <source>© 2026 tarnwick</source>
        <translation>© 2026 tarnwick</translation>
    </message>
    <message>
        <source>Please send feedback and feature suggestions to:</source>
        <translation>欢迎将反馈和功能建议发送至：</translation>
    </message>
    <message>
        <source>Feedback / Questions / Comments</source>
        <translation>反馈 / 问题 / 意见</translation>
    </message>
    <message>
        <source>Learn more at:</source>
        <translation>了解更多：</translation>
    </message>
    <message>
        <source>Thank you for your kindness and support!</source>
        <translation>感谢您的厚爱与支持！</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>好的</translation>
    </message>
    <message>
        <source>Join our mailing list for product updates and private betas of new products</source>
        <translation>订阅我们的邮件列表，获取产品更新和新产品的内测资格</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>订阅邮件列表</translation>
    </message>
    <message>
        <source>Review AppName on the Mac App Store</source>
        <translation>在 Mac App Store 上评价 AppName</translation>
    </message>
    <message>
        <source>About %1...</source>
        <translation>关于 %1</translation>
    </message>
    <message>
        <source>Review %1 on the Mac App Store</source>
        <translation>在 Mac App Store 上评价 %1</translation>
    </message>
    <message>
        <source>Marrowind makes it easy to combine many text/csv files into a single file.</source>
        <translation>使用 Marrowind，可以轻松地将多个文本或 CSV 文件合并为一个文件。</translation>
    </message>
    <message>
        <source>Marrowind picture</source>
        <translation>Marrowind 图片</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>About Marrowind...</source>
        <translation>关于 Marrowind…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤消(&amp;U)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>全选(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>Check That Header Rows &amp;Match</source>
        <translation>检查标题行是否一致(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;End Each File With a Line Break</source>
        <translation>每个文件以换行符结尾(&amp;E)</translation>
    </message>
    <message>
        <source>Remove &amp;Byte-Order Marks</source>
        <translation>删除字节顺序标记(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Replace the Output File</source>
        <translation>替换输出文件(&amp;R)</translation>
    </message>
    <message>
        <source>File &amp;Column Name…</source>
        <translation>文件列名称(&amp;C)…</translation>
    </message>
    <message>
        <source>&amp;Preview Files…</source>
        <translation>预览文件(&amp;P)…</translation>
    </message>
</context>
<context>
    <name>PreviewFiles</name>
    <message>
        <source>No files would be combined.</source>
        <translation>没有要合并的文件。</translation>
    </message>
    <message>
        <source>1 file will be combined:</source>
        <translation>将合并 1 个文件：</translation>
    </message>
    <message>
        <source>%1 files will be combined, in this order:</source>
        <translation>将按以下顺序合并 %1 个文件：</translation>
    </message>
    <message>
        <source>Preview Files</source>
        <translation>预览文件</translation>
    </message>
    <message>
        <source>Files to combine</source>
        <translation>要合并的文件</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ReviewUs</name>
    <message>
        <source>We strive for 5 star reviews and happy customers, so would you mind taking the time to review our app on the Mac App Store? We&apos;d sincerely appreciate it!  Support from users like you means we can continue making great products.

Also, sign up for our mailing list, and be notified of product updates and betas.

Finally, feel free to email us at %1.

Thanks again! We won&apos;t bug you anymore. :)</source>
        <translation>我们追求五星好评和满意的用户。能否请您抽出一点时间，在 Mac App Store 上为我们的应用写条评价？我们将不胜感激！正是有您这样的用户支持，我们才能继续打造出色的产品。

另外，欢迎订阅我们的邮件列表，及时获取产品更新和测试版消息。

如有任何问题，欢迎发送电子邮件至 %1。

再次感谢！我们不会再打扰您了。:)</translation>
    </message>
    <message>
        <source>Thanks!</source>
        <translation>谢谢！</translation>
    </message>
    <message>
        <source>Please Review</source>
        <translation>请评价我们</translation>
    </message>
    <message>
        <source>Review on Mac App Store</source>
        <translation>在 Mac App Store 上评价</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>订阅邮件列表</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>好的</translation>
    </message>
    <message>
        <source>Please Review %1!</source>
        <translation>请评价 %1！</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>Select Input Folder</source>
        <translation>选择输入文件夹</translation>
    </message>
    <message>
        <source>Select a folder containing files to combine.</source>
        <translation>请选择包含要合并文件的文件夹。</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message>
        <source>Select a folder where your output file will appear.</source>
        <translation>请选择用于存放输出文件的文件夹。</translation>
    </message>
    <message>
        <source>You must select input and output folders first!</source>
        <translation>请先选择输入和输出文件夹！</translation>
    </message>
    <message>
        <source>The input folder is *%1*.</source>
        <translation>输入文件夹为 *%1*。</translation>
    </message>
    <message>
        <source>Please select an input folder!</source>
        <translation>请选择输入文件夹！</translation>
    </message>
    <message>
        <source>The output folder is *%1*.</source>
        <translation>输出文件夹为 *%1*。</translation>
    </message>
    <message>
        <source>Please select a folder for output!</source>
        <translation>请选择输出文件夹！</translation>
    </message>
    <message>
        <source>Output file is *%1*. </source>
        <translation>输出文件为 *%1*。 </translation>
    </message>
    <message>
        <source>We&apos;re done. %1 created.</source>
        <translation>完成。已创建 %1。</translation>
    </message>
    <message>
        <source>%1 files checked and combined.</source>
        <translation>已检查并合并 %1 个文件。</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was added to %1.</source>
        <translation>已取消。未向 %1 添加任何内容。</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Combining Files</source>
        <translation>正在合并文件</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Combining file %1 of %2</source>
        <translation>正在合并第 %1 个文件，共 %2 个</translation>
    </message>
    <message>
        <source>Combine multiple .txt or .csv files into a single file, in four easy steps:</source>
        <translation>只需简单四步，即可将多个 .txt 或 .csv 文件合并为一个文件：</translation>
    </message>
    <message>
        <source>Step 1:</source>
        <translation>第 1 步：</translation>
    </message>
    <message>
        <source>Step 2:</source>
        <translation>第 2 步：</translation>
    </message>
    <message>
        <source>Step 3:</source>
        <translation>第 3 步：</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <translation>输出文件</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>输出文件名</translation>
    </message>
    <message>
        <source>Step 4:</source>
        <translation>第 4 步：</translation>
    </message>
    <message>
        <source>Combine Files</source>
        <translation>合并文件</translation>
    </message>
    <message>
        <source>Choose Filename for Output:</source>
        <translation>输出文件名：</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Skip first line (Header row) in all files except first.</source>
        <translation>除第一个文件外，跳过所有文件的首行（标题行）</translation>
    </message>
    <message>
        <source>Output file type</source>
        <translation>输出文件类型</translation>
    </message>
    <message>
        <source>Reload Last Session</source>
        <translation>恢复上次会话</translation>
    </message>
    <message>
        <source>Add Input Filename to each row in output file.</source>
        <translation>在输出文件每一行的开头添加输入文件名</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>About Marrowind</source>
        <translation>关于 Marrowind</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>结果：</translation>
    </message>
    <message>
        <source>Files combined</source>
        <translation>已合并的文件</translation>
    </message>
    <message>
        <source>Please select an input folder first.</source>
        <translation>请先选择输入文件夹。</translation>
    </message>
    <message>
        <source>The input folder cannot be read: %1.</source>
        <translation>无法读取输入文件夹：%1。</translation>
    </message>
    <message>
        <source>Waiting for another job on this file…</source>
        <translation>正在等待使用此文件的另一个任务…</translation>
    </message>
</context>
<context>
    <name>XMLPreferences</name>
    <message>
        <source>Error Creating Preferences File!!!

The FolderItem was NIL! &lt;InitPrefFile&gt;</source>
        <translation>创建偏好设置文件时出错！

FolderItem 为 NIL！&lt;InitPrefFile&gt;</translation>
    </message>
    <message>
        <source>Error Parsing the Preference File!!

The FolderItem used may not be the correct type of file!</source>
        <translation>解析偏好设置文件时出错！

所用的 FolderItem 可能不是正确的文件类型！</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile to initialize the preferences first!</source>
        <translation>创建偏好设置文件时出错！

必须先调用 InitPrefFile 来初始化偏好设置！</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile() to initialize the preferences first!</source>
        <translation>创建偏好设置文件时出错！

必须先调用 InitPrefFile() 来初始化偏好设置！</translation>
    </message>
    <message>
        <source>Preferences Error!

This Key does not match the assigned Type!
Key: %1</source>
        <translation>偏好设置错误！

此键与指定的类型不匹配！
键：%1</translation>
    </message>
    <message>
        <source>Error!

The Preference Value is not a FolderItem!</source>
        <translation>错误！

偏好设置值不是 FolderItem！</translation>
    </message>
</context>
<context>
    <name>combineFiles</name>
    <message>
        <source>The earlier output file could not be put back in its place; it was kept as “%1”.</source>
        <translation>无法将之前的输出文件放回原处；已将其保留为“%1”。</translation>
    </message>
    <message>
        <source>This file was left out: its first line differs from the first file&apos;s.</source>
        <translation>已排除此文件：其首行与第一个文件的首行不同。</translation>
    </message>
    <message>
        <source>These %1 files were left out: their first lines differ from the first file&apos;s.</source>
        <translation>已排除以下 %1 个文件：它们的首行与第一个文件的首行不同。</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 个</translation>
    </message>
    <message>
        <source>File Access Error. Contact us. the errors are output: %1</source>
        <translation>文件访问错误。请联系我们。错误信息：%1</translation>
    </message>
    <message>
        <source>“%1” cannot be used as the name of the output file. Please choose a name without “/” or NUL characters.</source>
        <translation>“%1”不能用作输出文件的名称。请选择不含“/”或 NUL 字符的名称。</translation>
    </message>
    <message>
        <source>Please select an output folder first.</source>
        <translation>请先选择输出文件夹。</translation>
    </message>
    <message>
        <source>The output folder “%1” cannot be found. Please select the output folder again.</source>
        <translation>找不到输出文件夹“%1”。请重新选择输出文件夹。</translation>
    </message>
    <message>
        <source>“%1” is not a folder. Please select another output folder.</source>
        <translation>“%1”不是文件夹。请选择其他输出文件夹。</translation>
    </message>
    <message>
        <source>The output file “%1” cannot be written: %2.</source>
        <translation>无法写入输出文件“%1”：%2。</translation>
    </message>
    <message>
        <source>The output file “%1” is being written by another job.</source>
        <translation>另一个任务正在写入输出文件“%1”。</translation>
    </message>
    <message>
        <source>File Access Error. No files were combined: %1.</source>
        <translation>文件访问错误。没有合并任何文件：%1。</translation>
    </message>
    <message>
        <source>The command “%1” cannot be found, so no files were combined.</source>
        <translation>找不到命令“%1”，因此没有合并任何文件。</translation>
    </message>
    <message>
        <source>The output file was changed by another program during the job; it was left as it is.</source>
        <translation>任务进行期间输出文件被另一个程序更改；已保持原样。</translation>
    </message>
    <message>
        <source>The output file “%1” could not be removed; an empty file was left.</source>
        <translation>无法删除输出文件“%1”；留下了一个空文件。</translation>
    </message>
</context>
</TS>
