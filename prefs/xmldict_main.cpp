// marrowind-xmldict: converts an XML dictionary document between the two dialects.

#include "platform/bounded_read.h"
#include "platform/command_line.h"
#include "platform/standard_streams.h"
#include "prefs/xml_dictionary.h"
#include "prefs/xml_document_text.h"
#include "prefs/xml_text_forms.h"

#include <QCoreApplication>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The name that starts each line this program writes to standard error.
constexpr const char* kProgram = "marrowind-xmldict";

QString tr(const char* text)
{
    // Looks texts up in the "marrowind-xmldict" translation context; with no translation
    // installed, the English text comes back unchanged.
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
              "What Marrowind's values cannot carry is lost on the way, with a warning on "
              "standard\n"
              "error: keys that differ only in letter case are one key (the later value wins),\n"
              "integers beyond 32 bits are cut to -2147483648 or 2147483647 (and fractions "
              "dropped),\n"
              "reals keep 15 decimal places (1.5e-20 becomes 0) and -0.0 loses its sign.\n"
              "Documents larger than 64 MiB, or beyond the reader's budget of elements and "
              "nesting,\n"
              "are not read.\n"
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

// What a conversion loses: the counts of each kind of loss found in the input document.
struct Losses
{
    // Counts keys whose case-folded form matches a key met earlier in the same dict but spelt
    // differently.
    int mergedKeys = 0;
    int integers = 0;
    int reals = 0;
    int negativeZeros = 0;
    int plistFalse = 0; // nil, colours and file references, written as false in a plist
};

// Walks the input's containers as the reader does and counts what the values cannot carry.
void findLosses(pugi::xml_node container, bool isDictionary, bool toPlist, Losses& losses)
{
    QSet<QString> keys;   // as spelt
    QSet<QString> folded; // as the Dictionary compares them
    // Only element children count: text, comments and processing instructions are passed over.
    for (pugi::xml_node c = container.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        // Names are compared in lower case, so "Dict" and "DICT" are taken as dict.
        const QString name = QString::fromUtf8(c.name()).toLower();
        if (name == u"key") {
            const QString key = XMLDictionary::NodeContents(c);
            // Another spelling of a key already met is the same key.
            if (isDictionary && !keys.contains(key)) {
                keys.insert(key);
                if (folded.contains(key.toCaseFolded()))
                    ++losses.mergedKeys;
                else
                    folded.insert(key.toCaseFolded());
            }
        } else if (name == u"dict" || name == u"array") {
            // Each container gets its own key sets, so case clashes are found only among keys of
            // the same dict.
            findLosses(c, name == u"dict", toPlist, losses);
        } else if (name == u"integer") {
            const QString text = XMLDictionary::NodeContents(c);
            // The number as a double compared with the 32-bit result: "3.5" gives 3.5 against 3,
            // and "5000000000" gives 5e9 against 2147483647, each one loss; text with no number
            // gives 0 both ways and counts nothing.
            if (XMLTextForms::leadingNumber(text) != double(XMLTextForms::integerFromText(text)))
                ++losses.integers;
        } else if (name == u"real") {
            const double value = XMLTextForms::realFromText(XMLDictionary::NodeContents(c));
            // The value round-tripped through the writer's form: 1.5e-20 becomes ".0", reads back
            // as 0, and counts as a loss.
            const double written = XMLTextForms::realFromText(XMLTextForms::formatReal(value));
            // -0.0 is checked apart because it equals 0, so the round trip alone would not see it
            // lose its sign; NaN is skipped because it never equals itself.
            if (value == 0 && std::signbit(value))
                ++losses.negativeZeros;
            else if (!std::isnan(value) && written != value)
                ++losses.reals;
        } else if (toPlist && (name == u"null" || name == u"color" || name == u"file")) {
            ++losses.plistFalse;
        }
    }
}

// What converting the document that bytes hold loses. The document model it is looked for in
// is gone before the document is read into values.
Losses lossesOf(const QByteArray& bytes, bool toPlist)
{
    Losses losses;
    const std::optional<QByteArray> utf8 = XMLDocumentText::fromBytes(bytes);
    pugi::xml_document document;
    // On bytes that give no text or do not parse, every count stays zero.
    if (!utf8 || !document.load_buffer(utf8->constData(), size_t(utf8->size()),
                                       pugi::parse_default | pugi::parse_ws_pcdata |
                                           pugi::parse_comments | pugi::parse_pi,
                                       pugi::encoding_utf8))
        return losses;
    pugi::xml_node entries = document.document_element();
    // In a plist the entries stand in the root's first element child (its dict); in an xmldict
    // they stand in the root itself.
    if (QString::fromUtf8(entries.name()).toLower() == u"plist") {
        entries = entries.first_child();
        while (entries && entries.type() != pugi::node_element)
            entries = entries.next_sibling();
    }
    // The outermost container is taken as a dictionary, so its keys are checked for case clashes.
    findLosses(entries, true, toPlist, losses);
    return losses;
}

// One warning line on standard error for each kind of loss.
void warnAbout(const Losses& losses, const QString& source)
{
    // A zero count writes nothing, so a lossless conversion prints no warnings.
    const auto warn = [&](int count, const char* what) {
        if (count > 0)
            CommandLine::complain(kProgram,
                                  tr("warning: %1: %2 %3").arg(source).arg(count).arg(tr(what)));
    };
    warn(losses.mergedKeys, "key(s) differing from another only in letter case, merged into it");
    warn(losses.integers, "integer(s) beyond 32 bits or with a fraction, cut");
    warn(losses.reals, "real(s) rounded to 15 decimal places");
    warn(losses.negativeZeros, "real(s) -0.0 written without their sign");
    warn(losses.plistFalse, "nil, colour or file value(s) written as false");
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
    // When a standard option such as --help or --version was given, the program ends here with the
    // status that option answered with.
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
    // With no FILE, input stays null, which the next line treats like "-".
    const char* input = files.isEmpty() ? nullptr : inputBytes.c_str();

    const bool fromStandardInput = input == nullptr || std::string_view(input) == "-";
    const QString source = fromStandardInput ? tr("standard input") : shown(files.constFirst());
    // A closed standard input reads as a descriptor that fails (EBADF).
    const int fd = fromStandardInput ? STDIN_FILENO : ::open(input, O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    // Holds the errno of a failed open, so the message below names why the file could not be
    // opened; readAtMost takes it too.
    int error = errno;
    const BoundedRead read = fd < 0
                                 ? BoundedRead::Failed
                                 : readAtMost(fd, XMLDictionary::kMaxDocumentBytes, bytes, error);
    // Only a descriptor opened here is closed; standard input is left open.
    if (fd >= 0 && !fromStandardInput)
        ::close(fd);
    if (read == BoundedRead::Failed) {
        complain(
            kProgram,
            tr("cannot read %1: %2").arg(source, QString::fromLocal8Bit(std::strerror(error))));
        return 1;
    }
    // The input is more than kMaxDocumentBytes, so it is refused before any parsing.
    if (read == BoundedRead::TooLarge) {
        complain(kProgram, tr("%1: larger than 64 MiB, not read").arg(source));
        return 1;
    }

    const bool toPlist = to == QLatin1String("plist");
    // Losses are measured on the raw bytes before loading but reported only after the conversion
    // succeeds, so a failed run prints no warnings.
    const Losses losses = lossesOf(bytes, toPlist);
    auto dictionary = std::make_shared<Dictionary>();
    if (!XMLDictionary::LoadXMLBytes(dictionary, bytes)) {
        complain(kProgram, tr("%1: not a property list or xmldict document (not well-formed, a "
                              "newer version, nested too deeply, or beyond the reader's budget)")
                               .arg(source));
        return 1;
    }
    const QByteArray out = XMLDictionary::ExportXMLUtf8(dictionary, toPlist);
    // An empty result can only mean the export was refused, since every export that succeeds
    // begins with the XML declaration.
    if (out.isEmpty()) {
        complain(kProgram, tr("%1: the converted document would be larger than 64 MiB or beyond "
                              "the reader's budget; nothing written")
                               .arg(source));
        return 1;
    }
    // Warnings go to standard error before the converted document goes to standard output.
    warnAbout(losses, source);
    // Cleared so that a short write that sets no errno is reported as EIO rather than with a stale
    // error.
    errno = 0;
    const bool written =
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) &&
        std::fflush(stdout) == 0;
    if (!written) {
        complain(kProgram,
                 tr("cannot write standard output: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO))));
        // Status 3 is kept for output failures, apart from 1 for bad input and 2 for bad usage.
        return 3;
    }
    return 0;
}
