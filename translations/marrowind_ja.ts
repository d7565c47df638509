<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>FileColumnDialog</name>
    <message>
        <source>File Column Name</source>
        <translation>ファイル列の名前</translation>
    </message>
    <message>
        <source>&amp;Name the file column in the header row</source>
        <translation>見出し行でファイル列に名前を付ける(&amp;N)</translation>
    </message>
    <message>
        <source>Column name:</source>
        <translation>列名：</translation>
    </message>
    <message>
        <source>file</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Column name</source>
        <translation>列名</translation>
    </message>
    <message>
        <source>Used with “Add Input Filename to each row in output file.”: the header row starts with this name instead of the file&apos;s name. Every other row keeps its file&apos;s name.</source>
        <translation>「出力の各行の先頭に入力ファイル名を付ける」と併用します。見出し行の先頭がファイル名ではなくこの名前になります。それ以外の行には各ファイルの名前がそのまま付きます。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>HelpAbout</name>
    <message>
        <source>About AppName...</source>
        <translation>AppName について</translation>
    </message>
    <message>
        <source>AppName</source>
        <translation>AppName</translation>
    </message>
    <message>
        <source>Made with care by tarnwick.</source>
        <translation>tarnwick が心を込めて制作</translation>
    </message>
    <message>
        <source>How it works.</source>
        <translation>使い方。</translation>
    </message>
    <message>
        <source>How it Works</source>
        <translation>使い方</translation>
    </message>
    <message>
        <source>© 2026 tarnwick</source>
        <translation>© 2026 tarnwick</translation>
    </message>
    <message>
        <source>Please send feedback and feature suggestions to:</source>
        <translation>ご意見や機能のご要望はこちらまで：</translation>
    </message>
    <message>
        <source>Feedback / Questions / Comments</source>
        <translation>ご意見・ご質問・ご感想</translation>
    </message>
    <message>
        <source>Learn more at:</source>
        <translation>詳しくは：</translation>
    </message>
    <message>
        <source>Thank you for your kindness and support!</source>
        <translation>温かいご支援をありがとうございます！</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Join our mailing list for product updates and private betas of new products</source>
        <translation>メーリングリストで製品の最新情報と新製品の非公開ベータをお届けします</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>メーリングリストに登録</translation>
    </message>
    <message>
        <source>Review AppName on the Mac App Store</source>
        <translation>Mac App Store で AppName を評価</translation>
    </message>
    <message>
        <source>About %1...</source>
        <translation>%1 について</translation>
    </message>
    <message>
        <source>Review %1 on the Mac App Store</source>
        <translation>Mac App Store で %1 を評価</translation>
    </message>
    <message>
        <source>Marrowind makes it easy to combine many text/csv files into a single file.</source>
        <translation>Marrowind を使えば、たくさんのテキスト / CSV ファイルを簡単に 1 つのファイルにまとめられます。</translation>
    </message>
    <message>
        <source>Marrowind picture</source>
        <translation>Marrowind の画像</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>About Marrowind...</source>
        <translation>Marrowind について…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべてを選択(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>オプション(&amp;O)</translation>
    </message>
    <message>
        <source>Check That Header Rows &amp;Match</source>
        <translation>見出し行が一致するか確認(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;End Each File With a Line Break</source>
        <translation>各ファイルを改行で終える(&amp;E)</translation>
    </message>
    <message>
        <source>Remove &amp;Byte-Order Marks</source>
        <translation>バイトオーダーマークを削除(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Replace the Output File</source>
        <translation>出力ファイルを置き換える(&amp;R)</translation>
    </message>
    <message>
        <source>File &amp;Column Name…</source>
        <translation>ファイル列の名前(&amp;C)…</translation>
    </message>
    <message>
        <source>&amp;Preview Files…</source>
        <translation>ファイルのプレビュー(&amp;P)…</translation>
    </message>
</context>
<context>
    <name>PreviewFiles</name>
    <message>
        <source>No files would be combined.</source>
        <translation>結合するファイルはありません。</translation>
    </message>
    <message>
        <source>1 file will be combined:</source>
        <translation>1 個のファイルを結合します：</translation>
    </message>
    <message>
        <source>%1 files will be combined, in this order:</source>
        <translation>%1 個のファイルを次の順序で結合します：</translation>
    </message>
    <message>
        <source>Preview Files</source>
        <translation>ファイルのプレビュー</translation>
    </message>
    <message>
        <source>Files to combine</source>
        <translation>結合するファイル</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>ReviewUs</name>
    <message>
        <source>We strive for 5 star reviews and happy customers, so would you mind taking the time to review our app on the Mac App Store? We&apos;d sincerely appreciate it!  Support from users like you means we can continue making great products.

Also, sign up for our mailing list, and be notified of product updates and betas.

Finally, feel free to email us at %1.

Thanks again! We won&apos;t bug you anymore. :)</source>
        <translation>私たちは星 5 つの評価と、お客様の満足を目指しています。よろしければ、Mac App Store で本アプリのレビューをお願いできませんか？心より感謝いたします！皆様のご支援が、よりよい製品をつくり続ける力になります。

メーリングリストにご登録いただくと、製品の最新情報やベータ版のお知らせもお届けします。

ご連絡は %1 までお気軽にどうぞ。

重ねてお礼申し上げます。このお願いは今回限りです。</translation>
    </message>
    <message>
        <source>Thanks!</source>
        <translation>ありがとうございます！</translation>
    </message>
    <message>
        <source>Please Review</source>
        <translation>レビューのお願い</translation>
    </message>
    <message>
        <source>Review on Mac App Store</source>
        <translation>Mac App Store でレビュー</translation>
    </message>
    <message>
        <source>Join Mailing List</source>
        <translation>メーリングリストに登録</translation>
    </message>
    <message>
        <source>Okay!</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please Review %1!</source>
        <translation>%1 を評価してください！</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>Select Input Folder</source>
        <translation>入力フォルダを選択</translation>
    </message>
    <message>
        <source>Select a folder containing files to combine.</source>
        <translation>結合するファイルが入っているフォルダを選択してください。</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>出力フォルダを選択</translation>
    </message>
    <message>
        <source>Select a folder where your output file will appear.</source>
        <translation>出力ファイルを作成するフォルダを選択してください。</translation>
    </message>
    <message>
        <source>You must select input and output folders first!</source>
        <translation>先に入力フォルダと出力フォルダを選択してください。</translation>
    </message>
    <message>
        <source>The input folder is *%1*.</source>
        <translation>入力フォルダは *%1* です。</translation>
    </message>
    <message>
        <source>Please select an input folder!</source>
        <translation>入力フォルダを選択してください。</translation>
    </message>
    <message>
        <source>The output folder is *%1*.</source>
        <translation>出力フォルダは *%1* です。</translation>
    </message>
    <message>
        <source>Please select a folder for output!</source>
        <translation>出力フォルダを選択してください。</translation>
    </message>
    <message>
        <source>Output file is *%1*. </source>
        <translation>出力ファイルは *%1* です。 </translation>
    </message>
    <message>
        <source>We&apos;re done. %1 created.</source>
        <translation>完了。%1 を作成しました。</translation>
    </message>
    <message>
        <source>%1 files checked and combined.</source>
        <translation>%1 個のファイルを確認して結合しました。</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was added to %1.</source>
        <translation>キャンセルしました。%1 には何も追加されていません。</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Combining Files</source>
        <translation>ファイルを結合中</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Combining file %1 of %2</source>
        <translation>ファイルを結合しています（%1 / %2）</translation>
    </message>
    <message>
        <source>Combine multiple .txt or .csv files into a single file, in four easy steps:</source>
        <translation>複数の .txt / .csv ファイルを、簡単な 4 つの手順で 1 つのファイルに結合します：</translation>
    </message>
    <message>
        <source>Step 1:</source>
        <translation>手順 1：</translation>
    </message>
    <message>
        <source>Step 2:</source>
        <translation>手順 2：</translation>
    </message>
    <message>
        <source>Step 3:</source>
        <translation>手順 3：</translation>
    </message>
    <message>
        <source>OutputFile</source>
        <translation>出力ファイル</translation>
    </message>
    <message>
        <source>Output file name</source>
        <translation>出力ファイル名</translation>
    </message>
    <message>
        <source>Step 4:</source>
        <translation>手順 4：</translation>
    </message>
    <message>
        <source>Combine Files</source>
        <translation>ファイルを結合</translation>
    </message>
    <message>
        <source>Choose Filename for Output:</source>
        <translation>出力ファイル名：</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Skip first line (Header row) in all files except first.</source>
        <translation>最初のファイル以外は 1 行目（見出し行）をスキップ</translation>
    </message>
    <message>
        <source>Output file type</source>
        <translation>出力ファイルの種類</translation>
    </message>
    <message>
        <source>Reload Last Session</source>
        <translation>前回の状態を復元</translation>
    </message>
    <message>
        <source>Add Input Filename to each row in output file.</source>
        <translation>出力の各行の先頭に入力ファイル名を付ける</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>About Marrowind</source>
        <translation>Marrowind について</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>結果：</translation>
    </message>
    <message>
        <source>Files combined</source>
        <translation>結合したファイル</translation>
    </message>
    <message>
        <source>Please select an input folder first.</source>
        <translation>先に入力フォルダを選択してください。</translation>
    </message>
    <message>
        <source>The input folder cannot be read: %1.</source>
        <translation>入力フォルダを読み取れません：%1。</translation>
    </message>
    <message>
        <source>Waiting for another job on this file…</source>
        <translation>このファイルを使う別のジョブを待っています…</translation>
    </message>
</context>
<context>
    <name>XMLPreferences</name>
    <message>
        <source>Error Creating Preferences File!!!

The FolderItem was NIL! &lt;InitPrefFile&gt;</source>
        <translation>設定ファイルを作成できませんでした。

FolderItem が NIL です。&lt;InitPrefFile&gt;</translation>
    </message>
    <message>
        <source>Error Parsing the Preference File!!

The FolderItem used may not be the correct type of file!</source>
        <translation>設定ファイルを解析できませんでした。

使用した FolderItem のファイルの種類が正しくない可能性があります。</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile to initialize the preferences first!</source>
        <translation>設定ファイルを作成できませんでした。

先に InitPrefFile を呼び出して設定を初期化してください。</translation>
    </message>
    <message>
        <source>Error Creating Preferences File!!!

You must call InitPrefFile() to initialize the preferences first!</source>
        <translation>設定ファイルを作成できませんでした。

先に InitPrefFile() を呼び出して設定を初期化してください。</translation>
    </message>
    <message>
        <source>Preferences Error!

This Key does not match the assigned Type!
Key: %1</source>
        <translation>設定のエラーです。

このキーは割り当てられた型と一致しません。
キー：%1</translation>
    </message>
    <message>
        <source>Error!

The Preference Value is not a FolderItem!</source>
        <translation>エラーです。

設定値が FolderItem ではありません。</translation>
    </message>
</context>
<context>
    <name>combineFiles</name>
    <message>
        <source>The earlier output file could not be put back in its place; it was kept as “%1”.</source>
        <translation>以前の出力ファイルを元の場所に戻せませんでした。「%1」として残してあります。</translation>
    </message>
    <message>
        <source>This file was left out: its first line differs from the first file&apos;s.</source>
        <translation>このファイルは除外されました。1 行目が最初のファイルの 1 行目と異なります。</translation>
    </message>
    <message>
        <source>These %1 files were left out: their first lines differ from the first file&apos;s.</source>
        <translation>次の %1 個のファイルは除外されました。1 行目が最初のファイルの 1 行目と異なります。</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>ほか %1 個</translation>
    </message>
    <message>
        <source>File Access Error. Contact us. the errors are output: %1</source>
        <translation>ファイルアクセスエラーです。お問い合わせください。エラーの内容: %1</translation>
    </message>
    <message>
        <source>“%1” cannot be used as the name of the output file. Please choose a name without “/” or NUL characters.</source>
        <translation>「%1」は出力ファイルの名前に使えません。「/」や NUL 文字を含まない名前を選んでください。</translation>
    </message>
    <message>
        <source>Please select an output folder first.</source>
        <translation>先に出力フォルダを選択してください。</translation>
    </message>
    <message>
        <source>The output folder “%1” cannot be found. Please select the output folder again.</source>
        <translation>出力フォルダ「%1」が見つかりません。出力フォルダをもう一度選択してください。</translation>
    </message>
    <message>
        <source>“%1” is not a folder. Please select another output folder.</source>
        <translation>「%1」はフォルダではありません。別の出力フォルダを選択してください。</translation>
    </message>
    <message>
        <source>The output file “%1” cannot be written: %2.</source>
        <translation>出力ファイル「%1」に書き込めません: %2。</translation>
    </message>
    <message>
        <source>The output file “%1” is being written by another job.</source>
        <translation>出力ファイル「%1」には別のジョブが書き込んでいます。</translation>
    </message>
    <message>
        <source>File Access Error. No files were combined: %1.</source>
        <translation>ファイルアクセスエラーです。ファイルは結合されませんでした: %1。</translation>
    </message>
    <message>
        <source>The command “%1” cannot be found, so no files were combined.</source>
        <translation>コマンド「%1」が見つからないため、ファイルは結合されませんでした。</translation>
    </message>
    <message>
        <source>The output file was changed by another program during the job; it was left as it is.</source>
        <translation>ジョブの実行中に出力ファイルが別のプログラムによって変更されました。そのままにしてあります。</translation>
    </message>
    <message>
        <source>The output file “%1” could not be removed; an empty file was left.</source>
        <translation>出力ファイル「%1」を削除できませんでした。空のファイルが残っています。</translation>
    </message>
</context>
</TS>
