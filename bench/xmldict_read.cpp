// Reads one XML dictionary document from a file, as the preferences service reads
// settings.xml, and says how many top-level entries it holds; given OUT as well, writes the
// values back into OUT as the service does (SaveXML, xmldict). xmldict_memory.sh runs it under
// GNU time for the peak memory of a read, and of a read and a write.
//
//   build/bin/xmldict_read FILE [OUT]
//
// Exit status 0 when the document was read (and written), 1 when it was refused (or could not
// be written), 2 on bad usage.

#include "prefs/xml_dictionary.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fputs("usage: xmldict_read FILE [OUT]\n", stderr);
        return 2;
    }
    auto dictionary = std::make_shared<Dictionary>();
    if (!XMLDictionary::LoadXML(dictionary, FolderItem(argv[1]))) {
        std::fprintf(stderr, "xmldict_read: %s was refused\n", argv[1]);
        return 1;
    }
    std::printf("%d entries\n", dictionary->Count());
    if (argc == 3 && !XMLDictionary::SaveXML(dictionary, FolderItem(argv[2]), false)) {
        std::fprintf(stderr, "xmldict_read: %s was not written\n", argv[2]);
        return 1;
    }
    return 0;
}
