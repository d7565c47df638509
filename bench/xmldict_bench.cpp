// Times writing and reading back XML dictionary documents of 10,000 entries.
//
//   build/bin/xmldict_bench [ENTRIES]
//
// Prints the median of seven runs for each shape; nothing here fails on a slow figure.

#include "prefs/xml_dictionary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Runs the work seven times and returns the fourth-fastest time: after sorting, index 7 / 2 = 3 is
// the median.
double medianMilliseconds(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void measure(const char* shape, const std::shared_ptr<Dictionary>& dictionary)
{
    QString text;
    const double write =
        medianMilliseconds([&] { text = XMLDictionary::ExportXMLString(dictionary, false); });
    bool read = true;
    const double load = medianMilliseconds(
        [&] { read = XMLDictionary::LoadXML(std::make_shared<Dictionary>(), text) && read; });
    // The size is the UTF-8 byte count divided by 1024 with integer division, so a 1,500-byte
    // document shows as 1 KB.
    std::printf("%-44s %9.1f ms write %9.1f ms read  (%lld KB%s)\n", shape, write, load,
                static_cast<long long>(text.toUtf8().size() / 1024), read ? "" : ", NOT READ");
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for a non-number and keeps a negative value, so max lifts "abc" or "-5" to one
    // entry.
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    auto flat = std::make_shared<Dictionary>();
    for (int i = 0; i < entries; ++i) {
        const QString key = QStringLiteral("key%1").arg(i);
        // Entries cycle through string, integer and real: key0 holds "value 0 & more" (its
        // ampersand must be escaped in XML), key1 holds 1, and key2 holds 2 / 7.0.
        if (i % 3 == 0)
            flat->SetValue(key, Variant(QStringLiteral("value %1 & more").arg(i)));
        else if (i % 3 == 1)
            flat->SetValue(key, Variant(int32_t(i)));
        else
            flat->SetValue(key, Variant(i / 7.0));
    }

    // Every entry a container: a dictionary of small dictionaries and arrays.
    auto containers = std::make_shared<Dictionary>();
    for (int i = 0; i < entries; ++i) {
        // Even entries are one-key dictionaries; odd entries are one-element arrays.
        if (i % 2 == 0) {
            auto inner = std::make_shared<Dictionary>();
            inner->SetValue("n", Variant(int32_t(i)));
            containers->SetValue(QStringLiteral("d%1").arg(i), Variant(inner));
        } else {
            auto items = std::make_shared<Collection>();
            items->Add(Variant(true));
            containers->SetValue(QStringLiteral("a%1").arg(i), Variant(items));
        }
    }

    std::printf("%d entries each\n", entries);
    measure("flat: strings, integers, reals", flat);
    measure("containers: one dict or array per entry", containers);
    return 0;
}
