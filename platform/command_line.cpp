/*
 * Helpers shared by the command-line tools: arguments come in as Latin-1 strings holding the raw
 * bytes, go back to bytes through toBytes, and are read in the local encoding only for messages.
 * The standard options are added to a parser before parsing and answered after it. Problems go to
 * standard error as one "<program>: <problem>" line, and badUsage adds the "--help" hint and
 * answers exit code 2.
 */
#include "platform/command_line.h"

#include "platform/standard_streams.h"

#include <QCoreApplication>

namespace CommandLine {

QStringList arguments(int argc, char** argv)
{
    QStringList list;
    // Latin-1 turns each byte 0 to 255 into one character of the same value, so a byte of 200
    // becomes U+00C8 and toLatin1 gives 200 back, whatever the name's real encoding.
    for (int i = 0; i < argc; ++i)
        list << QString::fromLatin1(argv[i]);
    return list;
}

std::string toBytes(const QString& argument)
{
    return argument.toLatin1().toStdString();
}

QString shown(const QString& argument)
{
    // The Latin-1 characters are the original argument bytes; reading them as local 8-bit text
    // shows a UTF-8 file name as the user typed it.
    return QString::fromLocal8Bit(argument.toLatin1());
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

void addStandardOptions(QCommandLineParser& parser)
{
    parser.addOptions({QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
                       QCommandLineOption(QStringLiteral("version"))});
}

std::optional<int> answerStandardOptions(const QCommandLineParser& parser, const char* program,
                                         const char* version, const QString& usage)
{
    if (parser.isSet(QStringLiteral("help")))
        print(stdout, usage);
    else if (parser.isSet(QStringLiteral("version")))
        std::printf("%s %s\n", program, version);
    else
        return std::nullopt;
    // Both branches wrote to standard output; standardOutputWritten decides between exit code 0
    // and 1.
    return standardOutputWritten(program) ? 0 : 1;
}

void complain(const char* program, const QString& problem)
{
    print(stderr,
          QString::fromLatin1(program) + QStringLiteral(": ") + problem + QLatin1Char('\n'));
}

int badUsage(const char* program, const QString& problem)
{
    complain(program, problem);
    print(stderr, QCoreApplication::translate("CommandLine", "Try '--help'.") + QLatin1Char('\n'));
    return 2;
}

QString parseProblem(const QCommandLineParser& parser, const QStringList& arguments,
                     const QStringList& valueOptions)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.constFirst();
        // A one-letter name gets a single dash and a longer one two, so "x" shows as -x and
        // "verbose" as --verbose.
        return QCoreApplication::translate("CommandLine", "unknown option %1")
            .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + shown(name));
    }
    // A value option given as the last argument has nothing after it to take; the exact text is
    // compared, so "--name" matches but "--name=x" does not.
    const QString& last = arguments.constLast();
    if (valueOptions.contains(last))
        return QCoreApplication::translate("CommandLine", "%1 needs a value").arg(last);
    return parser.errorText();
}

} // namespace CommandLine
