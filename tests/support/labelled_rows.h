#pragma once

// Tables of cases whose rows carry a `label`: failure output shows a row by its label, and each
// instance of a parameterised test is named after it.

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace testing_support {

// A row whose `label` reads as text (a const char* or a std::string). A null label is not one.
template <class Row>
concept LabelledRow = requires(const Row& row)
{
    {
        row.label
        } -> std::convertible_to<std::string_view>;
};

// Prints a row as its label. GoogleTest looks for PrintTo in the row's own namespace, so a test
// file whose rows stand in an unnamed namespace writes `using testing_support::PrintTo;` there.
template <LabelledRow Row> void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.label;
}

// Names each instance of a parameterised test after its row's label, given as the last argument
// of INSTANTIATE_TEST_SUITE_P. GoogleTest stops the program at start when a label is empty,
// repeated, or holds a character other than a letter, a digit or '_'.
struct LabelParamName
{
    template <LabelledRow Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return std::string(info.param.label);
    }
};

} // namespace testing_support
