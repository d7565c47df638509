// marrowind-combine: the combine job without the window, for scripts and terminals.

#include "app/file_types1.h"
#include "combine/combine_job.h"

#include "platform/termination.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: marrowind-combine [--name NAME] [--ext .txt|.csv] [--skip-header] [--add-filename]\n"
    "                         INPUT_DIR OUTPUT_DIR\n"
    "\n"
    "Appends every plain-text file of INPUT_DIR, in the order a file manager lists them, to\n"
    "OUTPUT_DIR/NAME.EXT (created when missing, otherwise added to).\n"
    "\n"
    "  --name NAME       the output file's name without extension (default: OutputFile)\n"
    "  --ext .txt|.csv   the output file's extension (default: .txt)\n"
    "  --skip-header     skip the first line (header row) of every file except the first\n"
    "  --add-filename    put the input file's name and a TAB (.txt) or comma (.csv) in front\n"
    "                    of every row\n"
    "  --help            show this text\n"
    "\n"
    "Exit status: 0 when every file was combined; 1 when a file could not be read (the others\n"
    "are combined), or the job failed or was cancelled; 2 on bad usage; 128 + the signal's\n"
    "number (130 for Ctrl+C) when interrupted, after the output file was put back as it was.\n";

int badUsage(const std::string& problem)
{
    std::fprintf(stderr, "marrowind-combine: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Counts the files that could not be read and, on a terminal, shows which file the job is at.
class Progress : public CombineMonitor
{
public:
    int failures = 0;

    void fileStarting(int number, int total, const std::string&) override
    {
        if (m_onTerminal) {
            std::fprintf(stderr, "\rCombining file %d of %d", number, total);
            std::fflush(stderr);
        }
    }
    void fileFailed(const std::string&, int) override { ++failures; }
    void jobEnding() override
    {
        if (m_onTerminal)
            std::fputs("\r\033[K", stderr); // clears the counter's line
    }

private:
    const bool m_onTerminal = isatty(STDERR_FILENO) == 1;
};

} // namespace

int main(int argc, char** argv)
{
    std::string name = "OutputFile";
    std::string extension = ".txt";
    bool skipHeader = false;
    bool addFilename = false;
    std::string folders[2];
    int folderCount = 0;
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg.starts_with("-") && arg != "-") {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "--help" || arg == "-h") {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (arg == "--skip-header") {
                skipHeader = true;
            } else if (arg == "--add-filename") {
                addFilename = true;
            } else if (arg == "--name" || arg == "--ext") {
                if (i + 1 == argc)
                    return badUsage(std::string(arg) + " needs a value");
                (arg == "--name" ? name : extension) = argv[++i];
            } else {
                return badUsage("unknown option " + std::string(arg));
            }
            continue;
        }
        if (folderCount == 2)
            return badUsage("too many folders");
        folders[folderCount++] = std::string(arg);
    }
    if (folderCount != 2)
        return badUsage("INPUT_DIR and OUTPUT_DIR are required");
    if (extension != ".txt" && extension != ".csv")
        return badUsage("--ext must be .txt or .csv");

    FileTypes1::Initialize();
    catchTerminationSignals();
    Progress progress;
    const int combined = combineFiles(GetFolderItem(folders[0]), GetFolderItem(folders[1]), name,
                                      extension, skipHeader, addFilename, &progress);
    if (combined == kCombineCancelled) {
        std::fputs("marrowind-combine: cancelled; the output file is as it was\n", stderr);
        return terminationSignal() != 0 ? 128 + terminationSignal() : 1;
    }
    if (combined < 0)
        return 1;
    std::printf("%d files checked and combined.\n", combined);
    if (progress.failures > 0) {
        std::fprintf(stderr, "marrowind-combine: %d %s could not be read\n", progress.failures,
                     progress.failures == 1 ? "file" : "files");
        return 1;
    }
    return 0;
}
