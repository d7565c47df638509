/*
 * Provides case-insensitive comparison through QString, and escaping for POSIX single quotes.
 */
#include "platform/text.h"

#include <QString>

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Strings that are equal byte for byte skip the UTF-8 decoding.
    if (a == b)
        return true;
    const QString qa = QString::fromUtf8(a.data(), qsizetype(a.size()));
    const QString qb = QString::fromUtf8(b.data(), qsizetype(b.size()));
    return qa.compare(qb, Qt::CaseInsensitive) == 0;
}

std::string shellQuoteBody(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        // For example, it's becomes it'\''s: the quote closes, an escaped quote follows, and the
        // quote reopens.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out;
}

std::string shellQuote(std::string_view text)
{
    // Appended piece by piece: g++ 12 at -O3 warns wrongly (-Wrestrict) of "'" + std::string.
    std::string quoted = "'";
    quoted += shellQuoteBody(text);
    quoted += '\'';
    return quoted;
}
