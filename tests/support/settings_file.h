#pragma once

// Reading a settings file as the next launch would, for tests that link the XML dictionary.

#include "platform/containers.h"
#include "platform/folder_item.h"
#include "prefs/xml_dictionary.h"

#include <filesystem>
#include <memory>

namespace testing_support {

// The document in file; nullptr when the file is missing or unreadable.
inline std::shared_ptr<Dictionary> loadSettings(const std::filesystem::path& file)
{
    if (!std::filesystem::exists(file))
        return nullptr;
    auto settings = std::make_shared<Dictionary>();
    if (!XMLDictionary::LoadXML(settings, FolderItem(file)))
        return nullptr;
    return settings;
}

} // namespace testing_support
