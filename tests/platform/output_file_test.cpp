#include "platform/output_file.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

TEST(OutputFileTest, OpenCreatesTheFileOrTellsWhyNot)
{
    TempDir dir;
    std::string reason;
    OutputFile file(dir / "out.txt");
    EXPECT_TRUE(file.open(reason));
    EXPECT_TRUE(fs::exists(dir / "out.txt"));

    fs::create_directory(dir / "folder.txt");
    EXPECT_FALSE(OutputFile(dir / "folder.txt").open(reason));
    EXPECT_EQ(reason, "Is a directory");

    makeFifo(dir / "pipe.txt");
    EXPECT_FALSE(OutputFile(dir / "pipe.txt").open(reason)); // no reader: never waits
    EXPECT_FALSE(OutputFile(dir / "missing" / "out.txt").open(reason));
}

} // namespace
