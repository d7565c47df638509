/*
 * Builds the one plain-text type from a fixed extension list and registers it, so the combine job
 * can pick text files by type.
 */
#include "combine/file_types1.h"

namespace FileTypes1 {

FileType pText;

void Initialize()
{
    pText = FileType();
    pText.Name = "text/plain";
    pText.Extensions = ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;"
                       ".text;.txt;.csv;.dat";
    pText.MacType = "TEXT";
    pText.MacCreator = "????";
    RegisterFileType(pText);
}

} // namespace FileTypes1
