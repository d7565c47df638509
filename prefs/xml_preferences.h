#pragma once

#include "platform/containers.h"
#include "platform/folder_item.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

// The program's settings: typed values under String keys, kept in memory in one Dictionary and
// on disk as "settings.xml" in a folder named after the application inside the user's
// application-data folder (xmldict dialect).
//
// Nothing here stops its caller: every problem is shown in a message box (MsgBox), after
// which a getter answers the caller's default and a setter leaves the store unchanged. The
// kind of a key is the kind of the value it holds; nil counts as a kind of its own.
namespace XMLPreferences {

// The store; nil until InitPrefFile has run.
extern std::shared_ptr<Dictionary> prefs;
// The settings file (it need not exist); nil until InitPrefFile has run.
extern FolderItem prefFile;
// The application's name, which names the settings folder. The identity module gives it when it
// stores the identity, before InitPrefFile runs; empty until then.
extern QString applicationName;

// Opens the store: creates the application's settings folder when missing, then reads
// "settings.xml" when it exists. An unreadable or malformed file is reported and the store
// starts empty; the next WritePrefFile replaces that file. So is a settings path that is not a
// regular file (a FIFO, a device), which is refused without waiting for it. Without a settings
// file handle the service stays uninitialised. Folders made here get mode 0700.
void InitPrefFile();
// Writes the whole store into the settings file, replacing it at once: a failure (reported)
// leaves the previous file whole and the store unchanged.
void WritePrefFile();

// The value under key converted to the getter's kind, or defaultValue when the service is not
// initialised, the key is absent, or it holds another kind (reported with the key).
QString GetPrefString(const QString& key, const QString& defaultValue);
int32_t GetPrefInteger(const QString& key, int32_t defaultValue);
bool GetPrefBoolean(const QString& key, bool defaultValue);
// A nil default (std::nullopt) is a kind of its own: against a stored Date it is reported.
std::optional<Date> GetPrefDate(const QString& key, const std::optional<Date>& defaultValue);
// The stored folder or file; defaultValue when absent, and (reported) when the value is not
// a FolderItem, for instance nil after the item vanished between runs.
FolderItem GetPrefFolderItem(const QString& key, const FolderItem& defaultValue);

// Stores value under key, unless the key holds a value of another kind (reported with the
// key). Nothing reaches the file before WritePrefFile.
void SetPrefString(const QString& key, const QString& value);
void SetPrefInteger(const QString& key, int32_t value);
void SetPrefBoolean(const QString& key, bool value);
void SetPrefDate(const QString& key, const Date& value);
// A nil value is stored as nil. A key that holds nil (a folder that vanished between runs
// reads back so) takes a folder again.
void SetPrefFolderItem(const QString& key, const FolderItem& value);

// The settings folder: the folder named after the application (applicationName) inside the
// user's application-data folder (applicationDataDirectory: on XDG hosts an absolute
// XDG_DATA_HOME, its bytes as they are, else ~/.local/share), created with mode 0700 when
// missing (as is the application-data folder itself); nil when the host names no
// application-data folder.
FolderItem PrefFolder();
// Removes what saves of "settings.xml" that a crash or a kill interrupted left in the settings
// folder: their temporary files ("settings.xml." and six letters or digits, never a symbolic
// link), when last changed before `before`. Only the one running copy
// of the program may call it, knowing that no save of its own is under way.
void RemoveInterruptedSaves(const QDateTime& before);

// True when value may go with key: the key is absent, or holds a value of the same kind.
// Otherwise shows the type message naming the key and answers false.
bool RightType(const QString& key, const Variant& value);
// True, after showing the not-initialised message, when InitPrefFile has not run.
bool NotInitialized();
// Shows the not-initialised message.
void ErrorInitMsg();

} // namespace XMLPreferences
