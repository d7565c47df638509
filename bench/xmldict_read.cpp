// Reads one XML dictionary document from a file, as the preferences service reads
// settings.xml, and says how many top-level entries it holds. xmldict_memory.sh runs it under
// GNU time for the peak memory of a read.
//
//   build/bin/xmldict_read FILE
//
// Exit status 0 when the document was read, 1 when it was refused.

#include "prefs/xml_dictionary.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: xmldict_read FILE\n", stderr);
        return 2;
    }
    auto dictionary = std::make_shared<Dictionary>();
    if (!XMLDictionary::LoadXML(dictionary, FolderItem(argv[1]))) {
        std::fprintf(stderr, "xmldict_read: %s was refused\n", argv[1]);
        return 1;
    }
    std::printf("%d entries\n", dictionary->Count());
    return 0;
}
