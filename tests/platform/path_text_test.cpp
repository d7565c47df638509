#include "platform/path_text.h"

#include <gtest/gtest.h>

namespace {

struct PathCase
{
    const char* label;
    std::string bytes;
    QString text; // what pathToText gives
};

// clang-format off
const PathCase kCases[] = {
    {"ascii", "/tmp/data", QStringLiteral("/tmp/data")},
    {"utf8", "/tmp/\xC3\xA4rger \xE6\x97\xA5\xE6\x9C\xAC", QStringLiteral("/tmp/\u00E4rger \u65E5\u672C")},
    {"astral", "/\xF0\x9F\x98\x80", QString::fromUtf8("/\xF0\x9F\x98\x80")},
    {"latin1 byte", "/tmp/data\xFF", QStringLiteral("/tmp/data") + QChar(0xDCFF)},
    {"stray continuation", "a\x80z", QStringLiteral("a") + QChar(0xDC80) + QStringLiteral("z")},
    {"truncated sequence", "a\xE6\x97", QStringLiteral("a") + QChar(0xDCE6) + QChar(0xDC97)},
    {"overlong slash", "\xC0\xAF", QString() + QChar(0xDCC0) + QChar(0xDCAF)},
    // A surrogate written in UTF-8 is not valid UTF-8: each of its bytes stands for itself,
    // so it can never be mistaken for an escaped byte.
    {"encoded surrogate", "\xED\xB3\xBF", QString() + QChar(0xDCED) + QChar(0xDCB3) + QChar(0xDCBF)},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", QString() + QChar(0xDCF4) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
    {"empty", "", QString()},
};
// clang-format on

TEST(PathText, KeepsEveryByte)
{
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(pathToText(c.bytes), c.text);
        EXPECT_EQ(textToPath(pathToText(c.bytes)), c.bytes);
    }
}

TEST(PathText, EveryByteValueRoundTrips)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(textToPath(pathToText(all)), all);
}

TEST(PathText, UnpairedSurrogatesThatStandForNoByteBecomeReplacementCharacters)
{
    EXPECT_EQ(textToPath(QString(QChar(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(textToPath(QString(QChar(0xDC7F))), "\xEF\xBF\xBD");
}

} // namespace
