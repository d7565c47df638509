#pragma once

#include <stdexcept>
#include <string>

// An input/output failure of the platform layer; errorNumber is the errno behind it (0 if none).
class IOException : public std::runtime_error
{
public:
    IOException(const std::string& what, int errorNumber)
        : std::runtime_error(what), m_errorNumber(errorNumber)
    {}
    int errorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};
