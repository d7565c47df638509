#pragma once

// Standard output in large blocks, for the helper tools that the shell runs once per input file.
// They start without the C++ library (no exceptions, no allocation): the buffer is a fixed one.

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace helper_tools {

constexpr size_t kBlockSize = 1 << 17;

class BlockOutput
{
public:
    // Queues bytes; writes whenever the buffer fills. False once a write has failed (errno
    // tells why).
    bool put(std::string_view bytes)
    {
        if (m_used + bytes.size() > kBlockSize && !flush())
            return false;
        if (bytes.size() >= kBlockSize)
            return writeAll(bytes);
        std::memcpy(m_block + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
        return true;
    }
    // Writes what is queued. False when the write failed.
    bool flush()
    {
        const bool ok = writeAll(std::string_view(m_block, m_used));
        m_used = 0;
        return ok;
    }

private:
    static bool writeAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(size_t(n));
        }
        return true;
    }

    char m_block[kBlockSize];
    size_t m_used = 0;
};

} // namespace helper_tools
