#include "prefs/xml_preferences.h"

#include "platform/data_home.h"
#include "platform/message_box.h"
#include "platform/path_text.h"
#include "prefs/xml_dictionary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace XMLPreferences {

std::shared_ptr<Dictionary> prefs;
FolderItem prefFile;
QString applicationName;

namespace {

// Messages of the preferences service, exactly as the user has always seen them (the line
// ends between their parts are EndOfLine), translated in the context "XMLPreferences".
QString noFileMessage()
{
    return QCoreApplication::translate(
        "XMLPreferences",
        "Error Creating Preferences File!!!\n\nThe FolderItem was NIL! <InitPrefFile>");
}
QString parseMessage()
{
    return QCoreApplication::translate("XMLPreferences",
                                       "Error Parsing the Preference File!!\n\n"
                                       "The FolderItem used may not be the correct type of file!");
}
QString saveMessage()
{
    return QCoreApplication::translate(
        "XMLPreferences", "Error Creating Preferences File!!!\n\n"
                          "You must call InitPrefFile to initialize the preferences first!");
}
QString notInitializedMessage()
{
    return QCoreApplication::translate(
        "XMLPreferences", "Error Creating Preferences File!!!\n\n"
                          "You must call InitPrefFile() to initialize the preferences first!");
}
QString typeMessage(const QString& key)
{
    return QCoreApplication::translate(
               "XMLPreferences",
               "Preferences Error!\n\nThis Key does not match the assigned Type!\nKey: %1")
        .arg(key);
}
QString folderTypeMessage()
{
    return QCoreApplication::translate("XMLPreferences",
                                       "Error!\n\nThe Preference Value is not a FolderItem!");
}

// Creates the folder at path, and every missing folder above it, readable by the user alone
// (0700, as the XDG base directory rules ask of folders made for data). Folders that exist
// keep their mode. The outcome is not reported: a folder that could not be made shows up
// later, as a settings file that cannot be read or written.
void makePrivateFolders(const std::filesystem::path& path)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) == 0)
        return;
    const std::filesystem::path parent = path.parent_path();
    if (parent != path)
        makePrivateFolders(parent);
    ::mkdir(path.c_str(), 0700);
}

// The user's application-data folder; nil when the host names none.
FolderItem applicationData()
{
    const std::filesystem::path path = applicationDataDirectory();
    if (path.empty())
        return {};
    // A new account may not have it yet; the settings folder is made inside it.
    makePrivateFolders(path);
    return FolderItem(path);
}

// The settings folder's handle, whether or not it exists; nil when there is no
// application-data folder.
FolderItem settingsFolder()
{
    return applicationData().Child(textToPath(applicationName));
}

// True for the names SaveXML gives its temporary files: the file's name, "." and six letters
// or digits.
bool isTemporaryName(const std::string& name)
{
    static const std::string prefix = "settings.xml.";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The stored value under key for a getter, or nothing when the getter must answer its default.
std::optional<Variant> storedForGetter(const QString& key, const Variant& defaultValue)
{
    if (NotInitialized() || !prefs->HasKey(key) || !RightType(key, defaultValue))
        return std::nullopt;
    return prefs->Value(key);
}

void set(const QString& key, const Variant& value)
{
    if (!NotInitialized() && RightType(key, value))
        prefs->SetValue(key, value);
}

} // namespace

FolderItem PrefFolder()
{
    const FolderItem folder = settingsFolder();
    if (!folder.isNil() && !folder.Exists())
        makePrivateFolders(folder.path());
    return folder;
}

void RemoveInterruptedSaves(const QDateTime& before)
{
    const FolderItem folder = settingsFolder();
    if (folder.isNil())
        return;
    const qint64 beforeMs = before.toMSecsSinceEpoch();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(), error)) {
        struct stat status;
        // Symbolic links are left alone, whatever their names.
        if (!isTemporaryName(entry.path().filename().string()) ||
            ::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const qint64 changedMs =
            qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
        if (changedMs < beforeMs)
            ::unlink(entry.path().c_str());
    }
}

void InitPrefFile()
{
    const FolderItem file = PrefFolder().Child("settings.xml");
    if (file.isNil()) {
        MsgBox(noFileMessage());
        return;
    }
    prefs = std::make_shared<Dictionary>();
    prefFile = file;
    if (prefFile.Exists() && !XMLDictionary::LoadXML(prefs, prefFile))
        MsgBox(parseMessage());
}

void WritePrefFile()
{
    if (NotInitialized())
        return;
    if (!XMLDictionary::SaveXML(prefs, prefFile, false))
        MsgBox(saveMessage());
    // Mac file type and creator ("TEXT", "ttxt"): hosts without them keep nothing of the kind.
}

QString GetPrefString(const QString& key, const QString& defaultValue)
{
    const auto stored = storedForGetter(key, defaultValue);
    return stored ? stored->toString() : defaultValue;
}

int32_t GetPrefInteger(const QString& key, int32_t defaultValue)
{
    const auto stored = storedForGetter(key, defaultValue);
    return stored ? stored->toInteger() : defaultValue;
}

bool GetPrefBoolean(const QString& key, bool defaultValue)
{
    const auto stored = storedForGetter(key, defaultValue);
    return stored ? stored->toBoolean() : defaultValue;
}

std::optional<Date> GetPrefDate(const QString& key, const std::optional<Date>& defaultValue)
{
    const auto stored = storedForGetter(key, defaultValue ? Variant(*defaultValue) : Variant());
    if (!stored)
        return defaultValue;
    return stored->isNil() ? std::nullopt : std::optional<Date>(stored->toDate());
}

FolderItem GetPrefFolderItem(const QString& key, const FolderItem& defaultValue)
{
    if (NotInitialized() || !prefs->HasKey(key))
        return defaultValue;
    if (const auto item = prefs->Value(key).objectAs<FolderItem>())
        return *item;
    MsgBox(folderTypeMessage());
    return defaultValue;
}

void SetPrefString(const QString& key, const QString& value)
{
    set(key, value);
}

void SetPrefInteger(const QString& key, int32_t value)
{
    set(key, value);
}

void SetPrefBoolean(const QString& key, bool value)
{
    set(key, value);
}

void SetPrefDate(const QString& key, const Date& value)
{
    set(key, value);
}

void SetPrefFolderItem(const QString& key, const FolderItem& value)
{
    if (NotInitialized())
        return;
    const Variant candidate =
        value.isNil() ? Variant() : Variant(std::make_shared<FolderItem>(value));
    // nil is how a folder that vanished between runs reads back: a newly chosen folder must be
    // able to take its place, or the key could never hold a folder again.
    const bool replacesVanished = !candidate.isNil() && prefs->Value(key).isNil();
    if (replacesVanished || RightType(key, candidate))
        prefs->SetValue(key, candidate);
}

bool RightType(const QString& key, const Variant& value)
{
    if (!prefs || !prefs->HasKey(key) || VarType(prefs->Value(key)) == VarType(value))
        return true;
    MsgBox(typeMessage(key));
    return false;
}

bool NotInitialized()
{
    if (prefs && !prefFile.isNil())
        return false;
    ErrorInitMsg();
    return true;
}

void ErrorInitMsg()
{
    MsgBox(notInitializedMessage());
}

} // namespace XMLPreferences
