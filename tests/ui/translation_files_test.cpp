// The translation files (translations/marrowind_<language>.ts): each translates every text the
// desktop program shows, as the sources have them now, and each translation keeps what the
// program and its layout rely on. lupdate brings a copy of every file up to date with the
// sources first, so a text added to or changed in a source without its translations fails
// here, not only a file left unfinished.

#include "platform/program_location.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// The messages of a .ts file, in file order; empty when it cannot be read.
std::vector<Message> readMessages(const fs::path& file)
{
    std::vector<Message> messages;
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&input);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") { // of the context the messages after it belong to
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            Message message{context, {}, {}, false};
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    // Unfinished, vanished or obsolete translations carry a type.
                    message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                    message.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.push_back(message);
        }
    }
    EXPECT_FALSE(xml.hasError()) << file << ": " << xml.errorString().toStdString();
    return messages;
}

QStringList matches(const QString& text, const QRegularExpression& pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// The mnemonic markers ("&F", not the "&&" that shows one ampersand).
int mnemonics(const QString& text)
{
    return int(matches(QString(text).remove(QStringLiteral("&&")),
                       QRegularExpression(QStringLiteral("&.")))
                   .size());
}

QString leadingSpace(const QString& text)
{
    return text.left(text.size() - QString(text).remove(QRegularExpression("^\\s+")).size());
}
QString trailingSpace(const QString& text)
{
    return text.right(text.size() - QString(text).remove(QRegularExpression("\\s+$")).size());
}

// Texts that are the same in every language: the product's name (the main window's title and
// the application menu), the help symbol, and the About window's stand-ins that start-up
// replaces by the product's name.
bool staysAsWritten(const Message& message)
{
    static const QStringList kept{QStringLiteral("Marrowind"), QStringLiteral("?"),
                                  QStringLiteral("AppName"),
                                  QStringLiteral("\u00A9 2026 tarnwick")};
    return kept.contains(message.source);
}

// What is wrong with one translation; empty when nothing is.
QStringList problemsOf(const Message& message)
{
    QStringList problems;
    const QString& source = message.source;
    const QString& translation = message.translation;
    if (!message.finished || translation.isEmpty())
        return {QStringLiteral("not translated")};
    if (staysAsWritten(message) && translation != source)
        problems << QStringLiteral("must stay as written");
    const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    if (matches(source, placeholder) != matches(translation, placeholder))
        problems << QStringLiteral("placeholders differ");
    // The status lines show a name between asterisks.
    if (source.contains(QStringLiteral("*%1*")) && !translation.contains(QStringLiteral("*%1*")))
        problems << QStringLiteral("the asterisks round %1 are missing");
    if (leadingSpace(source) != leadingSpace(translation) ||
        trailingSpace(source) != trailingSpace(translation))
        problems << QStringLiteral("spaces at the start or end differ");
    if (source.count(QLatin1Char('\n')) != translation.count(QLatin1Char('\n')))
        problems << QStringLiteral("line ends differ");
    if (mnemonics(translation) != mnemonics(source))
        problems << QStringLiteral("mnemonics (&) differ from the source's");
    // Names of the product, its maker, the shop, the file types and the settings' own terms.
    for (const QString& name :
         {QStringLiteral("Marrowind"), QStringLiteral("tarnwick"), QStringLiteral("Mac App Store"),
          QStringLiteral("AppName"), QStringLiteral(".txt"), QStringLiteral(".csv"),
          QStringLiteral("FolderItem"), QStringLiteral("InitPrefFile"), QStringLiteral("NIL")}) {
        if (translation.count(name) < source.count(name))
            problems << QStringLiteral("\"%1\" is missing").arg(name);
    }
    return problems;
}

TEST(TranslationFiles, TranslateEveryTextTheProgramShows)
{
    const QDir sources(QStringLiteral(MARROWIND_TRANSLATIONS_SOURCE_DIR));
    const QStringList files =
        sources.entryList({QStringLiteral("marrowind_*.ts")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no .ts files in " << MARROWIND_TRANSLATIONS_SOURCE_DIR;

    // Copies brought up to date with the sources, as `update_translations` would.
    testing_support::TempDir copies;
    QStringList arguments{QStringLiteral("-silent"),
                          QStringLiteral("-locations"),
                          QStringLiteral("none"),
                          QStringLiteral("-no-obsolete"),
                          QStringLiteral("@" MARROWIND_LUPDATE_SOURCES),
                          QStringLiteral("-ts")};
    for (const QString& file : files) {
        const fs::path copy = copies / file.toStdString();
        ASSERT_TRUE(QFile::copy(sources.filePath(file), QString::fromStdString(copy.string())));
        arguments << QString::fromStdString(copy.string());
    }
    QProcess lupdate;
    lupdate.start(QStringLiteral(MARROWIND_LUPDATE), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(60000)) << lupdate.errorString().toStdString();
    ASSERT_EQ(lupdate.exitStatus(), QProcess::NormalExit);
    const QString warnings = QString::fromLocal8Bit(lupdate.readAllStandardError());
    ASSERT_EQ(lupdate.exitCode(), 0) << warnings.toStdString();
    // Silent, lupdate speaks only of texts it could not place, such as a tr() of no class
    // ("tr() cannot be called without context"): those would never reach a translator.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();

    const fs::path compiled = resourcesDirectory() / "translations";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<Message> messages = readMessages(copies / file.toStdString());
        // The program's texts, not an empty file that would pass every check.
        EXPECT_GT(messages.size(), 50u);
        for (const Message& message : messages) {
            const QStringList problems = problemsOf(message);
            EXPECT_TRUE(problems.isEmpty())
                << message.context.toStdString() << " \"" << message.source.toStdString()
                << "\" -> \"" << message.translation.toStdString()
                << "\": " << problems.join(QStringLiteral("; ")).toStdString();
        }
        // Built for the program to find.
        const fs::path qm =
            compiled /
            QString(file).replace(QStringLiteral(".ts"), QStringLiteral(".qm")).toStdString();
        EXPECT_TRUE(fs::is_regular_file(qm)) << qm << " is not built";
    }
}

} // namespace
