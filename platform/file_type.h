#pragma once

#include <string>
#include <string_view>

// A file type the program registers, matched by the extension of a file's name.
struct FileType
{
    std::string Name;       // for example "text/plain"
    std::string Extensions; // ";"-separated, each with its leading point: ".txt;.csv"
    std::string MacType;    // kept as data; hosts without Mac file types ignore it
    std::string MacCreator; // likewise

    // True when fileName ends in one of the extensions, ignoring letter case.
    // An empty Extensions text matches nothing.
    bool matches(std::string_view fileName) const;
};

// Adds a type to the process-wide registry; later registrations of the same name replace it.
void RegisterFileType(const FileType& type);

// The Name of the first registered type that fileName matches, or empty when none does.
std::string registeredTypeOf(std::string_view fileName);
