#include "platform/natural_order.h"

#include <gtest/gtest.h>

namespace {

struct Order
{
    const char* collation;          // a locale name, or "C"
    std::vector<std::string> names; // in the order a file manager shows them
};

QLocale localeOf(const Order& order)
{
    return std::string_view(order.collation) == "C" ? QLocale::c()
                                                    : QLocale(QString::fromLatin1(order.collation));
}

// clang-format off
const Order kOrders[] = {
    {"en_US", {"file1", "file2", "file10", "file20", "file100"}},
    {"en_US", {"a.txt", "B.txt", "c.txt"}},
    {"en_US", {"001", "01", "1", "2"}}, // equal values: the bytes decide
    {"en_US", {"a", "a1", "a1b", "ab"}}, // digits before letters
    {"en_US", {"file99999999999999999999", "file100000000000000000000"}}, // beyond 64 bits
    {"en_US", {"A", "a"}}, // equal but for case: the bytes decide
    {"en_US", {"a.txt", "Ä.txt", "ä.txt", "b.txt"}}, // accents before case; then the bytes
    {"en_US", {"Apfel.txt", "Ärger.txt", "Bach.txt", "Zebra.txt"}}, // Ä among the A names
    {"en_US", {"eclair", "Éclair", "ecole", "zebra"}},
    {"en_US", {"v1.2.9", "v1.2.10", "v1.10.1"}},
    {"en_US", {"x_1", "x-1", "x.1"}}, // punctuation in collation order
    {"sv_SE", {"Apfel.txt", "Bach.txt", "Zebra.txt", "Ärger.txt"}}, // Ä after Z in Swedish
    {"sv_SE", {"file2", "file10", "Öl", "öm"}},
    {"C", {"a.txt", "B.txt", "c.txt"}}, // case ignored in C too: never plain code points
    {"C", {"file2", "file10"}},
    {"C", {"Apfel.txt", "Ärger.txt", "Bach.txt"}},
};
// clang-format on

TEST(NaturalOrder, SortsAsAFileManagerShows)
{
    for (const Order& order : kOrders) {
        const std::vector<std::string> reversed(order.names.rbegin(), order.names.rend());
        EXPECT_EQ(naturallySorted(reversed, localeOf(order)), order.names) << order.collation;
    }
}

TEST(NaturalOrder, OnlyIdenticalBytesCompareEqual)
{
    EXPECT_EQ(naturalCompare("same", "same"), 0);
    EXPECT_NE(naturalCompare("Same", "same"), 0);
    EXPECT_NE(naturalCompare("7", "07"), 0);
    EXPECT_EQ(naturalCompare("7", "07"), -naturalCompare("07", "7"));
    // Invalid UTF-8 still sorts, and deterministically.
    EXPECT_NE(naturalCompare("\xff", "\xfe"), 0);
    EXPECT_EQ(naturalCompare("\xff", "\xfe"), -naturalCompare("\xfe", "\xff"));
    EXPECT_LT(naturalCompare("file2", "file10"), 0);
}

} // namespace
