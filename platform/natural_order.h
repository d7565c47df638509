#pragma once

#include <string>
#include <string_view>
#include <vector>

// The order in which a file manager lists names: each name is split into runs of ASCII digits
// and runs of anything else; runs are compared in turn, digit runs by numeric value (equal
// values: the shorter run first), other runs by Unicode code point after case folding; a
// digit run against another run compares by code point. A name that is a prefix of another in
// runs comes first. When all runs tie, the exact bytes decide, so the order is total.
// "file2" < "file10", "a.txt" < "B.txt" < "c.txt".

// Negative, zero or positive as a sorts before, together with or after b (zero only for
// identical bytes).
int naturalCompare(std::string_view a, std::string_view b);

// The names sorted in natural order.
std::vector<std::string> naturallySorted(std::vector<std::string> names);
