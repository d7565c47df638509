// marrowind-xmldict: converts an XML dictionary document between the two dialects.

#include "platform/bounded_read.h"
#include "platform/command_line.h"
#include "platform/standard_streams.h"
#include "prefs/xml_dictionary.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* kProgram = "marrowind-xmldict";

QString tr(const char* text)
{
    return QCoreApplication::translate("marrowind-xmldict", text);
}

QString usage()
{
    return tr("usage: marrowind-xmldict --to plist|xmldict [FILE|-]\n"
              "\n"
              "Reads a property list or xmldict document (from FILE, or standard input when FILE "
              "is\n"
              "missing or \"-\") and writes it to standard output in the chosen dialect. Values "
              "the\n"
              "property-list dialect cannot hold (nil, colours, file references) are written as "
              "false.\n"
              "Documents larger than 64 MiB are not read.\n"
              "\n"
              "  --to plist|xmldict  the dialect to write; --to=DIALECT works too\n"
              "  -h, --help          show this text\n"
              "  --version           show the program's version\n"
              "\n"
              "Exit status: 0 on success, 1 when the document cannot be read or is not one (not\n"
              "well-formed, a newer version, nested too deeply, too large), 2 on bad usage, 3 "
              "when the\n"
              "output cannot be written.\n");
}

} // namespace

int main(int argc, char** argv)
{
    openClosedStandardStreams();
    using namespace CommandLine;
    const QStringList arguments = CommandLine::arguments(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption dialect(QStringLiteral("to"), QString(), QStringLiteral("DIALECT"));
    parser.addOption(dialect);
    addStandardOptions(parser);
    if (!parser.parse(arguments)) {
        // "--to" as the last argument lacks its value: name the values it takes.
        if (arguments.constLast() == QLatin1String("--to") && parser.unknownOptionNames().isEmpty())
            return badUsage(kProgram, tr("--to needs plist or xmldict"));
        return badUsage(kProgram, parseProblem(parser, arguments, {}));
    }
    if (const std::optional<int> answered =
            answerStandardOptions(parser, kProgram, MARROWIND_VERSION, usage()))
        return *answered;
    if (!parser.isSet(dialect))
        return badUsage(kProgram, tr("--to is required"));
    const QString to = parser.values(dialect).constLast(); // given twice, the last one counts
    if (to != QLatin1String("plist") && to != QLatin1String("xmldict"))
        return badUsage(kProgram, tr("--to must be plist or xmldict"));
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return badUsage(kProgram, tr("only one FILE may be given"));
    const std::string inputBytes = files.isEmpty() ? std::string() : toBytes(files.constFirst());
    const char* input = files.isEmpty() ? nullptr : inputBytes.c_str();

    const bool fromStandardInput = input == nullptr || std::string_view(input) == "-";
    const std::string source = fromStandardInput ? "standard input" : input;
    // A closed standard input reads as a descriptor that fails (EBADF).
    const int fd = fromStandardInput ? STDIN_FILENO : ::open(input, O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    int error = errno;
    const BoundedRead read = fd < 0
                                 ? BoundedRead::Failed
                                 : readAtMost(fd, XMLDictionary::kMaxDocumentBytes, bytes, error);
    if (fd >= 0 && !fromStandardInput)
        ::close(fd);
    if (read == BoundedRead::Failed) {
        std::fprintf(stderr, "marrowind-xmldict: cannot read %s: %s\n", source.c_str(),
                     std::strerror(error));
        return 1;
    }
    if (read == BoundedRead::TooLarge) {
        std::fprintf(stderr, "marrowind-xmldict: %s: larger than 64 MiB, not read\n",
                     source.c_str());
        return 1;
    }

    auto dictionary = std::make_shared<Dictionary>();
    if (!XMLDictionary::LoadXMLBytes(dictionary, bytes)) {
        std::fprintf(stderr,
                     "marrowind-xmldict: %s: not a property list or xmldict document "
                     "(not well-formed, a newer version, or nested too deeply)\n",
                     source.c_str());
        return 1;
    }
    const QByteArray out =
        XMLDictionary::ExportXMLString(dictionary, to == QLatin1String("plist")).toUtf8();
    errno = 0;
    const bool written =
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) &&
        std::fflush(stdout) == 0;
    if (!written) {
        std::fprintf(stderr, "marrowind-xmldict: cannot write standard output: %s\n",
                     std::strerror(errno != 0 ? errno : EIO));
        return 3;
    }
    return 0;
}
