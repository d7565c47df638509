#include "prefs/xml_preferences.h"

#include "platform/message_box.h"
#include "prefs/xml_dictionary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace XMLPreferences {

std::shared_ptr<Dictionary> prefs;
FolderItem prefFile;
QString applicationName;

namespace {

// Messages of the preferences service, exactly as the user has always seen them (the line
// ends between their parts are EndOfLine).
QString tr(const char* text)
{
    return QCoreApplication::translate("XMLPreferences", text);
}

QString noFileMessage()
{
    return tr("Error Creating Preferences File!!!\n\nThe FolderItem was NIL! <InitPrefFile>");
}
QString parseMessage()
{
    return tr("Error Parsing the Preference File!!\n\n"
              "The FolderItem used may not be the correct type of file!");
}
QString saveMessage()
{
    return tr("Error Creating Preferences File!!!\n\n"
              "You must call InitPrefFile to initialize the preferences first!");
}
QString notInitializedMessage()
{
    return tr("Error Creating Preferences File!!!\n\n"
              "You must call InitPrefFile() to initialize the preferences first!");
}
QString typeMessage(const QString& key)
{
    return tr("Preferences Error!\n\nThis Key does not match the assigned Type!\nKey: %1").arg(key);
}
QString folderTypeMessage()
{
    return tr("Error!\n\nThe Preference Value is not a FolderItem!");
}

// Creates the folder at path, and every missing folder above it, readable by the user alone
// (0700, as the XDG base directory rules ask of folders made for data). Folders that exist
// keep their mode. The outcome is not reported: a folder that could not be made shows up
// later, as a settings file that cannot be read or written.
void makePrivateFolders(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.exists())
        return;
    const QString parent = folder.absolutePath();
    if (parent != folder.absoluteFilePath())
        makePrivateFolders(parent);
    QDir().mkdir(folder.absoluteFilePath(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The user's application-data folder; nil when the host names none.
FolderItem applicationData()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (path.isEmpty())
        return {};
    // A new account may not have it yet; the settings folder is made inside it.
    makePrivateFolders(path);
    return FolderItem(path.toStdString());
}

QString pathOf(const FolderItem& item)
{
    const std::string path = item.path().string();
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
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
    const FolderItem folder = applicationData().Child(applicationName.toStdString());
    if (!folder.isNil() && !folder.Exists())
        makePrivateFolders(pathOf(folder));
    return folder;
}

void RemoveInterruptedSaves(const QDateTime& before)
{
    const FolderItem folder = applicationData().Child(applicationName.toStdString());
    if (folder.isNil())
        return;
    // SaveXML writes through QSaveFile, whose temporary file, where the file system cannot
    // hold an unnamed one, is the file's name, "." and six letters or digits.
    static const QRegularExpression temporary(QStringLiteral("^settings\\.xml\\.[A-Za-z0-9]{6}$"));
    const QDir dir(pathOf(folder));
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!entry.isSymLink() && temporary.match(entry.fileName()).hasMatch() &&
            entry.lastModified() < before)
            QFile::remove(entry.absoluteFilePath());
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
