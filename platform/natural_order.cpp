#include "platform/natural_order.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <numeric>

namespace {

struct Run
{
    bool digits = false;
    std::u32string text;    // case-folded code points (digits as they are)
    std::string_view value; // digit runs: the digits without leading zeros
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::vector<Run> splitIntoRuns(std::string_view name)
{
    std::vector<Run> runs;
    size_t i = 0;
    while (i < name.size()) {
        const bool digits = isDigit(name[i]);
        size_t end = i;
        while (end < name.size() && isDigit(name[end]) == digits)
            ++end;
        const std::string_view piece = name.substr(i, end - i);
        Run run;
        run.digits = digits;
        if (digits) {
            run.text.assign(piece.begin(), piece.end());
            const size_t firstSignificant = piece.find_first_not_of('0');
            run.value = firstSignificant == std::string_view::npos ? std::string_view()
                                                                   : piece.substr(firstSignificant);
        } else {
            const QList<uint> folded =
                QString::fromUtf8(piece.data(), qsizetype(piece.size())).toCaseFolded().toUcs4();
            run.text.assign(folded.begin(), folded.end());
        }
        runs.push_back(std::move(run));
        i = end;
    }
    return runs;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareRuns(const Run& a, const Run& b)
{
    if (a.digits && b.digits) {
        if (a.value.size() != b.value.size())
            return a.value.size() < b.value.size() ? -1 : 1;
        if (const int c = a.value.compare(b.value))
            return sign(c);
        if (a.text.size() != b.text.size())
            return a.text.size() < b.text.size() ? -1 : 1;
        return 0;
    }
    return sign(a.text.compare(b.text));
}

int compareKeys(const std::vector<Run>& a, std::string_view aBytes, const std::vector<Run>& b,
                std::string_view bBytes)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (const int c = compareRuns(a[i], b[i]))
            return c;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sign(aBytes.compare(bBytes));
}

} // namespace

int naturalCompare(std::string_view a, std::string_view b)
{
    return compareKeys(splitIntoRuns(a), a, splitIntoRuns(b), b);
}

std::vector<std::string> naturallySorted(std::vector<std::string> names)
{
    std::vector<std::vector<Run>> keys;
    keys.reserve(names.size());
    for (const std::string& name : names)
        keys.push_back(splitIntoRuns(name));

    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return compareKeys(keys[x], names[x], keys[y], names[y]) < 0;
    });

    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (size_t index : order)
        sorted.push_back(std::move(names[index]));
    return sorted;
}
