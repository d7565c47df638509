// The plain-text type the program registers: which names it takes as files to combine.

#include "combine/file_types1.h"
#include "platform/file_type.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each listed extension is checked twice: in lower case after "a", and wholly upper-cased after
// "B". Then names that must get no type are checked.
TEST(FileTypes1, PlainTextIsTheListedExtensionsInAnyLetterCase)
{
    // Registration happens here, before any lookup below asks for a type.
    FileTypes1::Initialize();
    const char* listed[] = {".asc", ".ascii", ".bas", ".c",   ".class", ".cp", ".cpp",
                            ".h",   ".hp",    ".hpp", ".i3",  ".java",  ".m2", ".m3",
                            ".mak", ".text",  ".txt", ".csv", ".dat"};
    for (const char* extension : listed) {
        EXPECT_EQ(registeredTypeOf(std::string("a") + extension), "text/plain") << extension;
        std::string upper = std::string("B") + extension;
        // The cast to unsigned char keeps std::toupper defined for any byte; ".cpp" becomes
        // "B.CPP".
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(registeredTypeOf(upper), "text/plain") << upper;
    }
    // "a.txt.bak" and "txt" show that a listed extension counts only as the final suffix after a
    // dot.
    for (const char* name : {"a.md", "a.png", "a.cs", "a.txt.bak", "txt", "a.json", "a.tsv"})
        EXPECT_EQ(registeredTypeOf(name), "") << name;
}

} // namespace
