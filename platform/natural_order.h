#pragma once

#include <QLocale>
#include <string>
#include <string_view>
#include <vector>

// The order in which a desktop file manager lists names: ICU collation in the user's
// collation locale (LC_ALL, else LC_COLLATE, else LANG), with numbers compared by value and
// letter case ignored, so "file2" < "file10", "a.txt" < "B.txt" < "c.txt", and "Ärger.txt"
// sits among the A names in German or English but after "Z" in Swedish. In the C/POSIX locale
// the root collation is used, not code points, so case is still ignored there. Names that
// still compare equal ("a.txt" and "A.txt", "7" and "07", two invalid UTF-8 names) are put
// in the order of their bytes, so the order is total and stable.

// Negative, zero or positive as a sorts before, together with or after b (zero only for
// identical bytes).
int naturalCompare(std::string_view a, std::string_view b);

// The names sorted in that order.
std::vector<std::string> naturallySorted(std::vector<std::string> names);

// The same in a given collation locale (QLocale::c() stands for C/POSIX, as above).
std::vector<std::string> naturallySorted(std::vector<std::string> names, const QLocale& collation);
