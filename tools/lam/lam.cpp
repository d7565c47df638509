// lam -s TEXT FILE: writes every line of FILE to standard output with TEXT in front of it.
//
// A last line without a line end is written too, and ends with one; an empty file writes
// nothing. Lines may be of any length and bytes pass unchanged (CR, NUL, invalid UTF-8): the
// file is streamed in blocks and never held whole. Only this one form of lam is offered.

#include "tools/common/block_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

// Fixed buffers: the tool runs once per input file, so it starts without the C++ library.
char inputBlock[helper_tools::kBlockSize];
helper_tools::BlockOutput out;

int usage()
{
    std::fputs("usage: lam -s TEXT FILE\n"
               "Writes every line of FILE with TEXT in front of it.\n",
               stderr);
    return 2;
}

// Reports a failure of context (the file, or "write error") and answers the exit status.
int fail(const char* context)
{
    std::fprintf(stderr, "lam: %s: %s\n", context, std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], "-s") != 0)
        return usage();
    const std::string_view prefix = argv[2];
    const char* path = argv[3];

    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(path);

    bool atLineStart = true;
    for (;;) {
        const ssize_t n = read(fd, inputBlock, helper_tools::kBlockSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(path);
        if (n == 0)
            break;
        std::string_view rest(inputBlock, size_t(n));
        while (!rest.empty()) {
            if (atLineStart && !out.put(prefix))
                return fail("write error");
            const size_t newline = rest.find('\n');
            const size_t take = newline == std::string_view::npos ? rest.size() : newline + 1;
            if (!out.put(rest.substr(0, take)))
                return fail("write error");
            atLineStart = newline != std::string_view::npos;
            rest.remove_prefix(take);
        }
    }
    close(fd);
    if (!atLineStart && !out.put("\n"))
        return fail("write error");
    if (!out.flush())
        return fail("write error");
    return 0;
}
