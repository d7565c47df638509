// marrowind-append [OPTION]... FILE: writes FILE to standard output, changed as the options say.
// The combine job's command lines run it, one file at a time, when an option beyond skipping
// the header row and adding the file's name is on.
//
//   --same-first-line-as REFERENCE
//       first compares FILE's first line with REFERENCE's, each without a UTF-8 byte-order mark
//       at its start and without a CR before its line end; when they differ, writes nothing and
//       exits 3. An empty FILE has no first line to differ and passes.
//   --skip-first-line
//       leaves out everything up to and including the first line end (all of a file without one).
//   --strip-bom
//       leaves out a UTF-8 byte-order mark (EF BB BF) at the very start of FILE.
//   --prefix TEXT
//       writes TEXT in front of every line and ends the last line with a line end, as lam -s does.
//   --first-prefix TEXT
//       the text in front of the first line instead (when the first line is written at all).
//   --end-last-line
//       when what was written does not end with a line end, writes one; nothing for nothing.
//
// Lines may be of any length and bytes pass unchanged (CR, NUL, invalid UTF-8): the file is
// streamed in blocks and never held whole. Exit status: 0 done, 1 a file could not be read or
// the output written (one line on standard error), 2 bad usage, 3 the first lines differ.

#include "tools/common/block_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

using helper_tools::kBlockSize;

constexpr int kFirstLinesDiffer = 3;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Fixed buffers: the tool runs once per input file, so it starts without the C++ library.
char inputBlock[kBlockSize];
char referenceBlock[1 << 16];
helper_tools::BlockOutput out;

struct Options
{
    const char* reference = nullptr;
    bool skipFirstLine = false;
    bool stripBom = false;
    bool endLastLine = false;
    bool prefixed = false;
    std::string_view prefix;
    std::string_view firstPrefix;
    bool hasFirstPrefix = false;
    const char* file = nullptr;
};

int usage()
{
    std::fputs("usage: marrowind-append [--same-first-line-as REFERENCE] [--skip-first-line]\n"
               "                        [--strip-bom] [--prefix TEXT] [--first-prefix TEXT]\n"
               "                        [--end-last-line] FILE\n"
               "Writes FILE to standard output, changed as the options say.\n",
               stderr);
    return 2;
}

// Reports a failure of context (a file, or "write error") and answers the exit status.
int fail(const char* context)
{
    std::fprintf(stderr, "marrowind-append: %s: %s\n", context, std::strerror(errno));
    return 1;
}

bool parse(int argc, char** argv, Options& options)
{
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view word = argv[i];
        const bool takesValue =
            word == "--same-first-line-as" || word == "--prefix" || word == "--first-prefix";
        if (takesValue && i + 1 >= argc)
            return false;
        if (word == "--same-first-line-as") {
            options.reference = argv[++i];
        } else if (word == "--prefix") {
            options.prefix = argv[++i];
            options.prefixed = true;
        } else if (word == "--first-prefix") {
            options.firstPrefix = argv[++i];
            options.hasFirstPrefix = true;
            options.prefixed = true;
        } else if (word == "--skip-first-line") {
            options.skipFirstLine = true;
        } else if (word == "--strip-bom") {
            options.stripBom = true;
        } else if (word == "--end-last-line") {
            options.endLastLine = true;
        } else if (word == "--") {
            ++i;
            break;
        } else if (word.size() > 1 && word[0] == '-') {
            return false;
        } else {
            break;
        }
    }
    if (i != argc - 1)
        return false;
    options.file = argv[i];
    return true;
}

// Reads a file byte by byte through a buffer; put back bytes come first.
class ByteReader
{
public:
    ByteReader(int fd, char* buffer, size_t capacity)
        : m_fd(fd), m_buffer(buffer), m_capacity(capacity)
    {}

    // The next byte, or -1 at the end of the file or on a failure (failed tells which).
    int next()
    {
        if (m_putBack > 0)
            return m_back[--m_putBack];
        if (m_position == m_length) {
            ssize_t n;
            do {
                n = read(m_fd, m_buffer, m_capacity);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) {
                m_failed = n < 0;
                return -1;
            }
            m_position = 0;
            m_length = size_t(n);
        }
        return static_cast<unsigned char>(m_buffer[m_position++]);
    }
    // Puts byte back (at most three at a time, last in first out); -1 is not put back.
    void putBack(int byte)
    {
        if (byte >= 0)
            m_back[m_putBack++] = byte;
    }
    bool failed() const { return m_failed; }

private:
    int m_fd;
    char* m_buffer;
    size_t m_capacity;
    size_t m_position = 0;
    size_t m_length = 0;
    int m_back[3] = {};
    int m_putBack = 0;
    bool m_failed = false;
};

// The bytes of a file's first line as the header check compares them: without a byte-order
// mark at its start and without a CR before its line end (or before the end of the file).
class FirstLine
{
public:
    explicit FirstLine(ByteReader& reader) : m_reader(reader) {}

    // The next byte of the line, or -1 at its end.
    int next()
    {
        if (m_ended)
            return -1;
        if (!m_started) {
            m_started = true;
            const int a = m_reader.next();
            const int b = a < 0 ? -1 : m_reader.next();
            const int c = b < 0 ? -1 : m_reader.next();
            if (a != 0xEF || b != 0xBB || c != 0xBF) {
                m_reader.putBack(c);
                m_reader.putBack(b);
                m_reader.putBack(a);
            }
        }
        const int byte = m_reader.next();
        if (byte == '\r') {
            const int after = m_reader.next();
            if (after == '\n' || after < 0) {
                m_ended = true;
                return -1;
            }
            m_reader.putBack(after);
            return byte;
        }
        if (byte == '\n' || byte < 0) {
            m_ended = true;
            return -1;
        }
        return byte;
    }

private:
    ByteReader& m_reader;
    bool m_started = false;
    bool m_ended = false;
};

enum class Comparison { Same, Differ, FileFailed, ReferenceFailed };

// Compares the first lines of the open file fd and of reference; an empty file is Same.
Comparison compareFirstLines(int fd, const char* reference)
{
    const int referenceFd = open(reference, O_RDONLY | O_CLOEXEC);
    if (referenceFd < 0)
        return Comparison::ReferenceFailed;
    ByteReader file(fd, inputBlock, kBlockSize);
    ByteReader other(referenceFd, referenceBlock, sizeof referenceBlock);
    Comparison result = Comparison::Same;
    const int first = file.next();
    if (first >= 0) {
        file.putBack(first);
        FirstLine fileLine(file);
        FirstLine referenceLine(other);
        for (;;) {
            const int a = fileLine.next();
            const int b = referenceLine.next();
            if (file.failed() || other.failed())
                break;
            if (a != b) {
                result = Comparison::Differ;
                break;
            }
            if (a < 0)
                break;
        }
    }
    if (file.failed())
        result = Comparison::FileFailed;
    else if (other.failed())
        result = Comparison::ReferenceFailed;
    const int error = errno;
    close(referenceFd);
    errno = error;
    return result;
}

// Writes the file's bytes as the options say, block by block.
class Writer
{
public:
    explicit Writer(const Options& options) : m_options(options), m_skipping(options.skipFirstLine)
    {}

    // False when the output could not be written.
    bool write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            if (m_skipping) {
                const size_t lineEnd = bytes.find('\n');
                if (lineEnd == std::string_view::npos)
                    return true;
                bytes.remove_prefix(lineEnd + 1);
                m_skipping = false;
                m_firstLine = false;
                continue;
            }
            if (m_options.prefixed && m_atLineStart) {
                const bool first = m_firstLine && m_options.hasFirstPrefix;
                if (!out.put(first ? m_options.firstPrefix : m_options.prefix))
                    return false;
            }
            const size_t lineEnd = bytes.find('\n');
            const size_t take = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
            if (!out.put(bytes.substr(0, take)))
                return false;
            m_last = bytes[take - 1];
            m_wrote = true;
            m_atLineStart = lineEnd != std::string_view::npos;
            if (m_atLineStart)
                m_firstLine = false;
            bytes.remove_prefix(take);
        }
        return true;
    }

    // Ends the last line when the options ask for it. False when the output could not be
    // written.
    bool finish()
    {
        const bool endLine = m_options.prefixed || m_options.endLastLine;
        if (endLine && m_wrote && m_last != '\n' && !out.put("\n"))
            return false;
        return out.flush();
    }

private:
    const Options& m_options;
    bool m_skipping;
    bool m_firstLine = true;
    bool m_atLineStart = true;
    bool m_wrote = false;
    char m_last = '\n';
};

// Reads into buffer until it holds wanted bytes or the file ends; the count read, or -1.
ssize_t readAtLeast(int fd, char* buffer, size_t wanted)
{
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = read(fd, buffer + got, kBlockSize - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return ssize_t(got);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return usage();

    const int fd = open(options.file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(options.file);
    if (options.reference != nullptr) {
        switch (compareFirstLines(fd, options.reference)) {
        case Comparison::Same:
            break;
        case Comparison::Differ:
            return kFirstLinesDiffer;
        case Comparison::FileFailed:
            return fail(options.file);
        case Comparison::ReferenceFailed:
            return fail(options.reference);
        }
        if (lseek(fd, 0, SEEK_SET) != 0)
            return fail(options.file);
    }

    Writer writer(options);
    // The first block holds the mark, if there is one, whole.
    ssize_t n = readAtLeast(fd, inputBlock, kByteOrderMark.size());
    if (n < 0)
        return fail(options.file);
    std::string_view block(inputBlock, size_t(n));
    if (options.stripBom && block.starts_with(kByteOrderMark))
        block.remove_prefix(kByteOrderMark.size());
    for (;;) {
        if (!writer.write(block))
            return fail("write error");
        do {
            n = read(fd, inputBlock, kBlockSize);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return fail(options.file);
        if (n == 0)
            break;
        block = std::string_view(inputBlock, size_t(n));
    }
    close(fd);
    if (!writer.finish())
        return fail("write error");
    return 0;
}
