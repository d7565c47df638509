#include "platform/natural_order.h"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <numeric>

namespace {

QCollator listingCollator(QLocale locale)
{
    // Qt compares code points in the C locale. English has no tailoring of its own in ICU, so
    // its collation is the root collation, which C and POSIX get instead.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QString textOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

int naturalCompare(std::string_view a, std::string_view b)
{
    const QCollator collator = listingCollator(QLocale().collation());
    if (const int c = collator.compare(textOf(a), textOf(b)))
        return sign(c);
    return sign(a.compare(b));
}

std::vector<std::string> naturallySorted(std::vector<std::string> names)
{
    return naturallySorted(std::move(names), QLocale().collation());
}

std::vector<std::string> naturallySorted(std::vector<std::string> names, const QLocale& collation)
{
    // One sort key per name: the keys compare as the collator would, much faster.
    const QCollator collator = listingCollator(collation);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const std::string& name : names)
        keys.push_back(collator.sortKey(textOf(name)));

    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        if (const int c = keys[x].compare(keys[y]))
            return c < 0;
        return names[x] < names[y];
    });

    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (size_t index : order)
        sorted.push_back(std::move(names[index]));
    return sorted;
}
