// marrowind-xmldict: converts an XML dictionary document between the two dialects.

#include "prefs/xml_dictionary.h"

#include <QFile>
#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: marrowind-xmldict --to plist|xmldict [FILE|-]\n"
    "\n"
    "Reads a property list or xmldict document (from FILE, or standard input when FILE is\n"
    "missing or \"-\") and writes it to standard output in the chosen dialect. Values the\n"
    "property-list dialect cannot hold (nil, colours, file references) are written as false.\n"
    "\n"
    "Exit status: 0 on success, 1 when the document cannot be read, 2 on bad usage.\n";

int badUsage(const char* problem)
{
    std::fprintf(stderr, "marrowind-xmldict: %s\n%s", problem, kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* dialect = nullptr;
    const char* input = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--to") {
            if (i + 1 == argc)
                return badUsage("--to needs plist or xmldict");
            dialect = argv[++i];
        } else if (arg.starts_with("--")) {
            return badUsage("unknown option");
        } else if (input == nullptr) {
            input = argv[i];
        } else {
            return badUsage("only one FILE may be given");
        }
    }
    if (dialect == nullptr)
        return badUsage("--to is required");
    const std::string_view to = dialect;
    if (to != "plist" && to != "xmldict")
        return badUsage("--to must be plist or xmldict");

    QFile in;
    const bool fromStandardInput = input == nullptr || std::string_view(input) == "-";
    const bool opened = fromStandardInput ? in.open(stdin, QIODevice::ReadOnly)
                                          : (in.setFileName(QString::fromLocal8Bit(input)),
                                             in.open(QIODevice::ReadOnly));
    if (!opened) {
        std::fprintf(stderr, "marrowind-xmldict: cannot read %s\n", input);
        return 1;
    }
    auto dictionary = std::make_shared<Dictionary>();
    if (!XMLDictionary::LoadXMLBytes(dictionary, in.readAll())) {
        std::fprintf(stderr,
                     "marrowind-xmldict: %s: not a property list or xmldict document "
                     "(not well-formed, a newer version, or nested too deeply)\n",
                     fromStandardInput ? "standard input" : input);
        return 1;
    }
    const QByteArray out = XMLDictionary::ExportXMLString(dictionary, to == "plist").toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
