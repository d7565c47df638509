#pragma once

// A place of its own for each test that opens the preferences; for tests that link them.

#include "platform/containers.h"
#include "platform/folder_item.h"
#include "prefs/xml_dictionary.h"
#include "prefs/xml_preferences.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// While it lives, the application-data folder (XDG_DATA_HOME) is <home>/data in a fresh
// temporary home, and the preferences service is as at program start, not initialised: so on
// entry, and again on exit, so that no test reads another's store. Afterwards the environment
// holds what it held before and the home is gone with everything in it. Fixtures derive from
// it, so that it outlives the fixture's own members (not those of a base listed before it).
class PreferencesSandbox
{
public:
    PreferencesSandbox()
    {
        useDataHome(home() / "data");
        resetPreferences();
    }
    ~PreferencesSandbox() { resetPreferences(); }
    PreferencesSandbox(const PreferencesSandbox&) = delete;
    PreferencesSandbox& operator=(const PreferencesSandbox&) = delete;

    // The service as at program start: no store, no settings file. What the store held is
    // lost; the file on disk stays as it is.
    static void resetPreferences()
    {
        XMLPreferences::prefs = nullptr;
        XMLPreferences::prefFile = FolderItem();
    }

    // The temporary home: it holds the application-data folder and the folders of makeFolder.
    const std::filesystem::path& home() const { return m_home.path(); }
    // The application-data folder in use, which need not exist yet.
    const std::filesystem::path& dataHome() const { return m_dataHome; }
    // Moves the application-data folder to folder (it need not exist) until the next call.
    void useDataHome(const std::filesystem::path& folder)
    {
        m_dataHome = folder;
        m_dataHomeVariable.set(folder.string());
    }
    // The program's settings folder and file inside the application-data folder, named after
    // the program as the identity stores it at start-up.
    std::filesystem::path settingsFolder() const { return m_dataHome / "Marrowind"; }
    std::filesystem::path settingsFile() const { return settingsFolder() / "settings.xml"; }

    // An existing folder <home>/folders/name, outside the application-data folder; made with
    // the folders above it when missing, kept as it is when there.
    std::filesystem::path makeFolder(const std::string& name) const
    {
        const std::filesystem::path folder = home() / "folders" / name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    // The settings file as the next launch would read it; nullptr when it is missing or
    // unreadable.
    std::shared_ptr<Dictionary> storedSettings() const
    {
        if (!std::filesystem::exists(settingsFile()))
            return nullptr;
        auto settings = std::make_shared<Dictionary>();
        if (!XMLDictionary::LoadXML(settings, FolderItem(settingsFile())))
            return nullptr;
        return settings;
    }

private:
    TempDir m_home;
    EnvironmentOverride m_dataHomeVariable{"XDG_DATA_HOME"};
    std::filesystem::path m_dataHome;
};

} // namespace testing_support
