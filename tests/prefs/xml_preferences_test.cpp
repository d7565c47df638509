/*
 * Exercises the preference service end to end: each test starts from the sandbox's empty folders
 * and calls InitPrefFile, the getters, the setters and WritePrefFile as the program would. The
 * results are then checked in three places: the settings file, read with pugixml or
 * XMLDictionary::LoadXML; the in-memory store, read through XMLPreferences::prefs; and every
 * message box, through the recorder. restart drops what is in memory and calls InitPrefFile again,
 * so a value counts as saved only if it comes back after a restart. Kind checks are tables run
 * against a fixture that mixes setter values with a null and a real read from a hand-written file,
 * and several tests fork or lower the file size limit to make a save fail part way.
 */
#include "prefs/xml_preferences.h"

#include "identity/tarnwick.h"
#include "prefs/xml_dictionary.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::FifoUnblocker;
using testing_support::makeFifo;
using testing_support::MsgBoxRecorder;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// --- The service's messages, as the user must see them.

const QString kNotInitializedMessage =
    QStringLiteral("Error Creating Preferences File!!!\n\n"
                   "You must call InitPrefFile() to initialize the preferences first!");
// Differs from kNotInitializedMessage only by the missing "()" after InitPrefFile; the tests
// expect this text from failed writes, so an expectation can tell a refused write from a call made
// before initialisation.
const QString kSaveMessage =
    QStringLiteral("Error Creating Preferences File!!!\n\n"
                   "You must call InitPrefFile to initialize the preferences first!");
// Expected once per start whose settings file cannot be loaded, whatever the cause: bad bytes, an
// unknown dialect version, or a folder or FIFO at the path.
const QString kParseMessage =
    QStringLiteral("Error Parsing the Preference File!!\n\n"
                   "The FolderItem used may not be the correct type of file!");
// Shown by GetPrefFolderItem when the key holds anything but a folder, a stored nil included;
// unlike typeMessage, it names no key.
const QString kFolderTypeMessage =
    QStringLiteral("Error!\n\nThe Preference Value is not a FolderItem!");

// The mismatch message of the other getters and setters; the key is appended last, exactly as
// passed to the call, so the text ends in a line such as "Key: open_counter".
QString typeMessage(const QString& key)
{
    return QStringLiteral("Preferences Error!\n\nThis Key does not match the assigned Type!\n"
                          "Key: ") +
           key;
}

// Dates are built in UTC, the zone the expected texts mark with a trailing Z, so the texts do not
// vary with the machine's zone; month and day are 1-based, as QDate takes them.
Date utc(int year, int month, int day, int hour, int minute, int second)
{
    return Date(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC));
}

// --- Values as comparable text, the getters' answers alike.

using testing_support::describe;
using testing_support::describeEntry;

// A nil item reads as "nil", the same text describeEntry gives a nil in the store, so a folder
// getter's answer compares directly with a stored entry.
std::string describe(const FolderItem& item)
{
    return item.isNil() ? "nil" : testing_support::folderText(item.path());
}

// An empty optional reads "nil"; a present date goes through Variant so it gets the same "date
// ...Z" text as a stored date.
std::string describe(const std::optional<Date>& date)
{
    return date ? describe(Variant(*date)) : "nil";
}

// The value the store holds under key, or "absent".
std::string storedUnder(const QString& key)
{
    // Reads XMLPreferences::prefs directly rather than through a getter, so checking the store
    // shows no message box of its own.
    return describeEntry(XMLPreferences::prefs, key);
}

// A settings document in our xmldict dialect with the given top-level entries.
std::string xmldictDocument(const std::string& entries)
{
    // No DOCTYPE is written; the loader accepts such documents without a message, as
    // LaunchCounterHoldingTextNeverAdvances relies on. Entries are inserted verbatim, so callers
    // supply key and value elements with their own indentation and newlines.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xmldict version=\"1.1\">\n" +
           entries + "</xmldict>\n";
}

// The element children of the settings document's root, each as its name, and for "key",
// "string" and "integer" also its text ("key targetFilename", "integer 4", "true", "file").
std::vector<std::string> documentEntries(const pugi::xml_node root)
{
    std::vector<std::string> entries;
    for (const pugi::xml_node child : root.children()) {
        // Comments, processing instructions and any text between elements are skipped, so only
        // elements count.
        if (child.type() != pugi::node_element)
            continue;
        std::string entry = child.name();
        // Other kinds give only their name: booleans carry their value in it, and dates and files
        // stay unchecked, so the list does not depend on their encoding or on the sandbox's paths.
        if (entry == "key" || entry == "string" || entry == "integer")
            entry += std::string(" ") + child.child_value();
        entries.push_back(entry);
    }
    return entries;
}

// The sandbox provides the home, data and settings folders each test works in; the recorder keeps
// every message box the service shows, and tests compare that list exactly, order and count
// included.
class XmlPreferencesTest : public ::testing::Test, protected testing_support::PreferencesSandbox
{
protected:
    // Stores the program's identity before each test; the settings file is found under the data
    // home in a folder of the stored name, as DataHomeFollowsTheXdgRules spells out.
    void SetUp() override { tarnwick::storeIdentity("Marrowind", "mw", "production", "direct"); }

    // A new run of the program: nothing in memory, then the start-up's InitPrefFile.
    static void restart()
    {
        // Clearing what is held in memory first means that every value read afterwards came from
        // the file.
        resetPreferences();
        XMLPreferences::InitPrefFile();
    }

    // Puts a hand-written settings file in place, as a user editing it between runs would.
    void writeSettings(const std::string& bytes) const
    {
        // The folder is made here because a test may write the file before any InitPrefFile has
        // created it.
        fs::create_directories(settingsFolder());
        writeFile(settingsFile(), bytes);
    }

    // Collects the text of each message box in the order shown; tests clear it between phases.
    MsgBoxRecorder m_box;
};

// --- First launch and the settings file on disk.

TEST_F(XmlPreferencesTest, FirstLaunchCreatesFolderAndStartsEmptyWithoutFile)
{
    // Neither the application-data folder nor anything inside it exists yet; only a folder
    // above it, open to everyone.
    const fs::perms openToAll = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
    // The data home is set two levels below this existing folder, so InitPrefFile has to create
    // "account", the data home and the settings folder itself.
    fs::create_directory(home() / "fresh");
    // The mode is set explicitly so the check at the end does not depend on the umask.
    fs::permissions(home() / "fresh", openToAll);
    useDataHome(home() / "fresh" / "account" / "share");
    XMLPreferences::InitPrefFile();

    EXPECT_TRUE(fs::is_directory(settingsFolder()));
    // InitPrefFile creates folders only; the file itself first appears at WritePrefFile.
    EXPECT_FALSE(fs::exists(settingsFile())) << "nothing is written before the first write";
    // Every folder made for the data is the user's alone; the folder that was there keeps its
    // mode.
    const auto mode = [](const fs::path& folder) {
        // Masking with perms::all (0777) drops the set-uid, set-gid and sticky bits, so only the
        // nine access bits are compared.
        return fs::status(folder).permissions() & fs::perms::all;
    };
    // owner_all is 0700: every folder made must give group and others no access.
    for (const fs::path& made : {home() / "fresh" / "account", dataHome(), settingsFolder()})
        EXPECT_EQ(mode(made), fs::perms::owner_all) << made;
    EXPECT_EQ(mode(home() / "fresh"), openToAll);

    // Without a file, each getter answers its default unchanged, including a nil date default and
    // a nil folder default.
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", "report"), "report");
    EXPECT_EQ(XMLPreferences::GetPrefInteger("open_counter", 3), 3);
    EXPECT_TRUE(XMLPreferences::GetPrefBoolean("flag", true));
    EXPECT_EQ(describe(XMLPreferences::GetPrefDate("when", utc(2020, 2, 29, 12, 0, 0))),
              "date 2020-02-29T12:00:00Z");
    EXPECT_EQ(describe(XMLPreferences::GetPrefDate("when", std::nullopt)), "nil");
    EXPECT_TRUE(XMLPreferences::GetPrefFolderItem("sourceFolder", FolderItem()).isNil());
    // A non-nil fallback must come back as that same folder, not as nil.
    const FolderItem fallback(makeFolder("fallback"));
    EXPECT_EQ(describe(XMLPreferences::GetPrefFolderItem("outputFolder", fallback)),
              describe(fallback));
    // A missing file is not an error: no parse message is shown.
    EXPECT_EQ(m_box.messages, QStringList());

    // Writing an empty store still creates the file, and it loads back as a valid document with
    // zero entries.
    XMLPreferences::WritePrefFile();
    EXPECT_EQ(m_box.messages, QStringList());
    ASSERT_TRUE(fs::is_regular_file(settingsFile()));
    auto reread = std::make_shared<Dictionary>();
    EXPECT_TRUE(XMLDictionary::LoadXML(reread, FolderItem(settingsFile())));
    EXPECT_EQ(reread->Count(), 0);
}

TEST_F(XmlPreferencesTest, SettingsFileIsAnXmldictDocumentOfTheStore)
{
    XMLPreferences::InitPrefFile();
    const FolderItem source(makeFolder("source"));
    // One value of each kind the setters accept; the expected list further down follows the order
    // of these calls, so the written document keeps insertion order.
    XMLPreferences::SetPrefString("targetFilename", "Report");
    XMLPreferences::SetPrefInteger("open_counter", 4);
    XMLPreferences::SetPrefBoolean("flag", true);
    XMLPreferences::SetPrefBoolean("other", false);
    XMLPreferences::SetPrefDate("when", utc(2024, 5, 1, 10, 0, 0));
    XMLPreferences::SetPrefFolderItem("sourceFolder", source);
    XMLPreferences::WritePrefFile();
    ASSERT_EQ(m_box.messages, QStringList());

    const std::string text = readFile(settingsFile());
    // The DOCTYPE is checked in the raw text because pugixml's default parse does not keep doctype
    // nodes.
    EXPECT_NE(text.find("<!DOCTYPE xmldict PUBLIC \"-//Orrendel//DTD XMLDICT 1.1//EN\""),
              std::string::npos)
        << text;
    pugi::xml_document document;
    // load_string fails on malformed XML, so this also shows that the written text is well formed.
    ASSERT_TRUE(document.load_string(text.c_str())) << text;
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "xmldict");
    EXPECT_STREQ(root.attribute("version").value(), "1.1");
    // Each key element is followed directly by its value element, all siblings under the root;
    // booleans are the empty elements "true" and "false".
    EXPECT_EQ(documentEntries(root),
              (std::vector<std::string>{"key targetFilename", "string Report", "key open_counter",
                                        "integer 4", "key flag", "true", "key other", "false",
                                        "key when", "date", "key sourceFolder", "file"}));
}

// --- Restarts.

TEST_F(XmlPreferencesTest, EveryKindSurvivesARestart)
{
    // The strings cover markup characters, including the CDATA terminator, non-ASCII text, leading
    // and trailing spaces, a newline and a tab, and the empty string; each must be escaped or kept
    // so that it reads back equal.
    const std::vector<std::pair<QString, QString>> strings = {
        {"plain", "Report 2024"},
        {"markup", "a & b < c > \"d\" 'e' ]]>"},
        {"unicode", QStringLiteral("Gr\u00fc\u00dfe, \u65e5\u672c\u8a9e \u2713")},
        {"padded", "  spaces at both ends  "},
        {"lines", "first line\nsecond line\tand a tab"},
        {"empty", ""},
    };
    // INT32_MAX and INT32_MIN check that the integer element keeps the full 32-bit range.
    const std::vector<std::pair<QString, int32_t>> integers = {
        {"zero", 0}, {"negative", -7}, {"largest", INT32_MAX}, {"smallest", INT32_MIN}};
    const std::vector<std::pair<QString, bool>> booleans = {{"yes", true}, {"no", false}};
    // The dates include the epoch itself and one before it, that is, zero and a negative count of
    // seconds since the epoch.
    const std::vector<std::pair<QString, Date>> dates = {
        {"epoch", utc(1970, 1, 1, 0, 0, 0)},
        {"landing", utc(1969, 7, 20, 20, 17, 40)},
        {"recent", utc(2024, 5, 1, 10, 0, 0)},
        {"far", utc(2099, 12, 31, 23, 59, 59)},
    };
    // The folder names contain a space, an ampersand, angle brackets and non-ASCII letters, all of
    // which must survive as paths.
    const std::vector<std::pair<QString, FolderItem>> folders = {
        {"sourceFolder", FolderItem(makeFolder("input"))},
        {"outputFolder", FolderItem(makeFolder("with space & <odd> name"))},
        {"unicodeFolder", FolderItem(makeFolder("D\u00e9j\u00e0 vu \u65e5\u672c"))},
    };

    XMLPreferences::InitPrefFile();
    for (const auto& [key, value] : strings)
        XMLPreferences::SetPrefString(key, value);
    for (const auto& [key, value] : integers)
        XMLPreferences::SetPrefInteger(key, value);
    for (const auto& [key, value] : booleans)
        XMLPreferences::SetPrefBoolean(key, value);
    for (const auto& [key, value] : dates)
        XMLPreferences::SetPrefDate(key, value);
    for (const auto& [key, value] : folders)
        XMLPreferences::SetPrefFolderItem(key, value);
    XMLPreferences::WritePrefFile();

    // Only what was written before this point can come back.
    restart();

    // Every default differs from the stored value of its kind (a boolean's default is its
    // negation), so a lost key fails the comparison instead of passing by chance.
    for (const auto& [key, value] : strings)
        EXPECT_EQ(XMLPreferences::GetPrefString(key, "default"), value) << key.toStdString();
    for (const auto& [key, value] : integers)
        EXPECT_EQ(XMLPreferences::GetPrefInteger(key, 12345), value) << key.toStdString();
    for (const auto& [key, value] : booleans)
        EXPECT_EQ(XMLPreferences::GetPrefBoolean(key, !value), value) << key.toStdString();
    for (const auto& [key, value] : dates) {
        // Expected dates go through Variant as well, so both sides have the same text.
        EXPECT_EQ(describe(XMLPreferences::GetPrefDate(key, utc(2000, 1, 1, 0, 0, 0))),
                  describe(Variant(value)))
            << key.toStdString();
    }
    for (const auto& [key, value] : folders) {
        EXPECT_EQ(describe(XMLPreferences::GetPrefFolderItem(key, FolderItem())), describe(value))
            << key.toStdString();
    }
    EXPECT_EQ(m_box.messages, QStringList());
}

TEST_F(XmlPreferencesTest, ValueSetButNotWrittenIsGoneAfterTheNextStart)
{
    XMLPreferences::InitPrefFile();
    XMLPreferences::SetPrefString("targetFilename", "saved");
    XMLPreferences::WritePrefFile();
    // Both changes after the last write exist in memory only.
    XMLPreferences::SetPrefString("targetFilename", "never written");
    XMLPreferences::SetPrefInteger("open_counter", 9);

    // Each InitPrefFile builds a new store from the file.
    XMLPreferences::InitPrefFile();
    // The store was built from the file again, so the unwritten string reverted and the
    // never-written integer answers its default.
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", ""), "saved");
    EXPECT_EQ(XMLPreferences::GetPrefInteger("open_counter", 0), 0);
    EXPECT_EQ(m_box.messages, QStringList());
}

TEST_F(XmlPreferencesTest, KeysIgnoreLetterCase)
{
    XMLPreferences::InitPrefFile();
    XMLPreferences::SetPrefString("targetFilename", "first");
    // A second spelling of the key replaces the first value instead of adding an entry, and a
    // third spelling finds it.
    XMLPreferences::SetPrefString("TARGETFILENAME", "second");
    EXPECT_EQ(XMLPreferences::GetPrefString("TargetFileName", ""), "second");
    XMLPreferences::WritePrefFile();
    restart();
    // Case is ignored for keys read back from the file too.
    EXPECT_EQ(XMLPreferences::GetPrefString("targetfilename", ""), "second");
    EXPECT_EQ(m_box.messages, QStringList());
}

TEST_F(XmlPreferencesTest, FolderDeletedBetweenRunsReadsAsNilAndCanBeChosenAgain)
{
    const fs::path vanishing = makeFolder("vanishing");
    const FolderItem staying(makeFolder("staying"));
    XMLPreferences::InitPrefFile();
    XMLPreferences::SetPrefFolderItem("sourceFolder", FolderItem(vanishing));
    XMLPreferences::SetPrefFolderItem("outputFolder", staying);
    XMLPreferences::WritePrefFile();
    // The folder is deleted after the write, so the file still names it.
    fs::remove_all(vanishing);

    restart();
    EXPECT_EQ(m_box.messages, QStringList());
    // On load, an entry naming a missing folder turns into nil silently: the restart showed no
    // message.
    EXPECT_EQ(storedUnder("sourceFolder"), "nil");
    EXPECT_TRUE(XMLPreferences::GetPrefFolderItem("sourceFolder", FolderItem()).isNil());
    // Nil is not a folder, so reading it shows the folder-type message; the nil answer here is the
    // default, which is also nil.
    EXPECT_EQ(m_box.messages, QStringList{kFolderTypeMessage});
    // The folder that still exists loads unchanged.
    EXPECT_EQ(describe(XMLPreferences::GetPrefFolderItem("outputFolder", FolderItem())),
              describe(staying));
    m_box.messages.clear();

    // The user picks a new input folder: the key that holds nil takes it.
    const FolderItem chosen(makeFolder("chosen"));
    // Unlike the getter, the setter accepts a folder over a stored nil and shows no message.
    XMLPreferences::SetPrefFolderItem("sourceFolder", chosen);
    EXPECT_EQ(m_box.messages, QStringList());
    EXPECT_EQ(describe(XMLPreferences::GetPrefFolderItem("sourceFolder", FolderItem())),
              describe(chosen));
    XMLPreferences::WritePrefFile();

    restart();
    EXPECT_EQ(describe(XMLPreferences::GetPrefFolderItem("sourceFolder", FolderItem())),
              describe(chosen));
    EXPECT_EQ(m_box.messages, QStringList());
}

// --- Before InitPrefFile.

TEST_F(XmlPreferencesTest, EveryCallBeforeInitShowsTheNotInitialisedMessageOnce)
{
    const FolderItem someFolder(makeFolder("some"));
    struct Call
    {
        const char* what;
        std::function<std::string()> run;
        std::string answer; // a getter's default; empty for the others
    };
    // Each entry returns text so that getters and setters fit one table; the setters use the comma
    // operator to run the call and then yield an empty string. save_prefs is expected to behave
    // like WritePrefFile here.
    const std::vector<Call> calls = {
        {"GetPrefString", [] { return XMLPreferences::GetPrefString("k", "dflt").toStdString(); },
         "dflt"},
        {"GetPrefInteger", [] { return std::to_string(XMLPreferences::GetPrefInteger("k", 42)); },
         "42"},
        {"GetPrefBoolean",
         [] { return std::string(XMLPreferences::GetPrefBoolean("k", true) ? "true" : "false"); },
         "true"},
        {"GetPrefDate",
         [] { return describe(XMLPreferences::GetPrefDate("k", utc(2001, 2, 3, 4, 5, 6))); },
         "date 2001-02-03T04:05:06Z"},
        {"GetPrefFolderItem",
         [&] { return describe(XMLPreferences::GetPrefFolderItem("k", someFolder)); },
         describe(someFolder)},
        {"SetPrefString", [] { return XMLPreferences::SetPrefString("k", "v"), std::string(); },
         ""},
        {"SetPrefInteger", [] { return XMLPreferences::SetPrefInteger("k", 1), std::string(); },
         ""},
        {"SetPrefBoolean", [] { return XMLPreferences::SetPrefBoolean("k", true), std::string(); },
         ""},
        {"SetPrefDate",
         [] { return XMLPreferences::SetPrefDate("k", utc(2001, 2, 3, 4, 5, 6)), std::string(); },
         ""},
        {"SetPrefFolderItem",
         [&] { return XMLPreferences::SetPrefFolderItem("k", someFolder), std::string(); }, ""},
        {"WritePrefFile", [] { return XMLPreferences::WritePrefFile(), std::string(); }, ""},
        {"tarnwick::save_prefs", [] { return tarnwick::save_prefs(), std::string(); }, ""},
    };

    // Messages are cleared before each call, so each call must show exactly one message.
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        m_box.messages.clear();
        EXPECT_EQ(call.run(), call.answer);
        EXPECT_EQ(m_box.messages, QStringList{kNotInitializedMessage});
    }

    // Three getters in a row: three messages.
    m_box.messages.clear();
    // Messages are not suppressed after the first one: each call shows its own.
    XMLPreferences::GetPrefString("targetFilename", "");
    XMLPreferences::GetPrefString("targetFilename", "");
    XMLPreferences::GetPrefInteger("open_counter", 0);
    EXPECT_EQ(m_box.messages, QStringList(3, kNotInitializedMessage));

    // Nothing was stored or written.
    EXPECT_EQ(XMLPreferences::prefs, nullptr);
    // Before initialisation, no call may create the settings file.
    EXPECT_FALSE(fs::exists(settingsFile()));
}

// --- Unreadable settings files.

TEST_F(XmlPreferencesTest, UnreadableSettingsFileIsReportedAndReplacedByTheNextWrite)
{
    // Besides broken bytes and broken XML, two well-formed documents are rejected: an xmldict of
    // an unsupported version and a plist root without its dict.
    const struct
    {
        const char* what;
        // The binary case gives its length explicitly, so bytes after any NUL stay in the string.
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"plain text", "targetFilename=Report\n"},
        {"binary bytes", std::string("\x00\xff\xfe\x01garbage\x80", 12)},
        {"unclosed root",
         "<?xml version=\"1.0\"?>\n<xmldict version=\"1.1\">\n\t<key>targetFilename</key>\n"
         "\t<string>Report</string>\n"},
        {"mismatched tags", xmldictDocument("\t<key>targetFilename</string>\n")},
        {"newer dialect version",
         "<?xml version=\"1.0\"?>\n<xmldict version=\"2.0\">\n\t<key>targetFilename</key>\n"
         "\t<string>Report</string>\n</xmldict>\n"},
        {"plist without its dict",
         "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<array>\n</array>\n</plist>\n"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the file that the previous case's write produced.
        writeSettings(c.bytes);
        m_box.messages.clear();
        // A failed load still initialises the service with an empty store, so the calls that
        // follow show no not-initialised message.
        restart();
        EXPECT_EQ(m_box.messages, QStringList{kParseMessage});

        // Initialised with an empty store: defaults without further messages.
        m_box.messages.clear();
        EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", "none"), "none");
        EXPECT_EQ(XMLPreferences::GetPrefInteger("open_counter", 0), 0);
        XMLPreferences::SetPrefString("targetFilename", "Fresh");
        // The write replaces the unreadable file with a valid document that holds only the new
        // key.
        XMLPreferences::WritePrefFile();
        EXPECT_EQ(m_box.messages, QStringList());

        auto reread = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(reread, FolderItem(settingsFile())));
        EXPECT_EQ(reread->Count(), 1);
        EXPECT_EQ(describe(reread->Value("targetFilename")), "string Fresh");
    }
}

TEST_F(XmlPreferencesTest, SettingsPathTakenByAFolderFailsToReadAndToWrite)
{
    // create_directories on the file's own path puts a folder where the file should be.
    fs::create_directories(settingsFile());
    XMLPreferences::InitPrefFile();
    EXPECT_EQ(m_box.messages, QStringList{kParseMessage});

    m_box.messages.clear();
    XMLPreferences::SetPrefString("targetFilename", "kept");
    // The write is refused with the save message, but the value set before it stays in memory.
    XMLPreferences::WritePrefFile();
    EXPECT_EQ(m_box.messages, QStringList{kSaveMessage});
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", ""), "kept");
}

// A FIFO where the settings file should be (a mistake, or a trap) neither blocks the start nor
// turns into a file: it is reported like any unreadable file, and every write is refused.
TEST_F(XmlPreferencesTest, FifoAtTheSettingsPathIsReportedAndLeftAlone)
{
    fs::create_directories(settingsFolder());
    makeFifo(settingsFile());
    // Kept for the whole test so that a service blocking on the FIFO cannot hang it; unblocked()
    // becoming true is what marks such a wait.
    FifoUnblocker unblocker(settingsFile());
    XMLPreferences::InitPrefFile();
    EXPECT_EQ(m_box.messages, QStringList{kParseMessage});

    m_box.messages.clear();
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", "default"), "default");
    XMLPreferences::SetPrefString("targetFilename", "kept in memory");
    XMLPreferences::WritePrefFile();
    EXPECT_EQ(m_box.messages, QStringList{kSaveMessage});
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", ""), "kept in memory");
    // The refused write left the FIFO in place instead of replacing it with a regular file.
    EXPECT_TRUE(fs::is_fifo(settingsFile()));
    EXPECT_FALSE(unblocker.unblocked()) << "the preferences waited on the FIFO";
}

// What saves interrupted by a crash or a kill leave where the file system cannot hold an
// unnamed temporary file: the settings file's name, "." and six letters or digits.
TEST_F(XmlPreferencesTest, InterruptedSavesAreRemovedWhenOlderThanTheGivenMoment)
{
    fs::create_directories(settingsFolder());
    const auto now = fs::file_time_type::clock::now();
    struct Case
    {
        const char* name;
        bool old;
        bool removed;
    };
    // Only the exact settings name, a dot and six ASCII letters or digits qualifies: seven or five
    // characters, a hyphen, another base name and the settings file itself must all stay.
    const Case cases[] = {
        {"settings.xml.Ab12Cd", true, true},   {"settings.xml.zzzzzz", true, true},
        {"settings.xml.Ab12Cd0", true, false}, {"settings.xml.Ab12C", true, false},
        {"settings.xml.bak", true, false},     {"settings.xml.Ab-2Cd", true, false},
        {"other.xml.Ab12Cd", true, false},     {"settings.xml.Xy98Zw", false, false},
        {"settings.xml", true, false},
    };
    for (const Case& c : cases) {
        writeFile(settingsFolder() / c.name, "x");
        // Old files get a time an hour before now and new ones an hour after, so the moment passed
        // below separates them; "settings.xml.Xy98Zw" matches the pattern but is newer, so it
        // stays.
        fs::last_write_time(settingsFolder() / c.name,
                            c.old ? now - std::chrono::hours(1) : now + std::chrono::hours(1));
    }
    // A link of that name is not ours to remove, whatever it points to.
    fs::create_symlink(settingsFolder() / "settings.xml", settingsFolder() / "settings.xml.Lk1234");

    // Only matching regular files modified before the given moment are removed.
    XMLPreferences::RemoveInterruptedSaves(QDateTime::currentDateTime());
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(settingsFolder() / c.name), !c.removed) << c.name;
    // The link is kept even though its name matches and its target is old.
    EXPECT_TRUE(fs::is_symlink(settingsFolder() / "settings.xml.Lk1234"));
    EXPECT_EQ(m_box.messages, QStringList());
}

// A save killed halfway (here by the file size limit's signal) leaves its temporary file; the
// next start's clean-up recognises and removes it, also in a folder whose name is not UTF-8.
TEST_F(XmlPreferencesTest, WhatAKilledSaveLeavesIsRemovedAtTheNextStart)
{
    // A data home whose name holds a byte that is not valid UTF-8 checks that the clean-up works
    // on the path's bytes.
    useDataHome(home() / "data\xff");
    XMLPreferences::InitPrefFile();
    // 100000 characters make the document far larger than the child's 4096-byte limit.
    XMLPreferences::SetPrefString("targetFilename", QString(100000, QLatin1Char('x')));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{4096, 4096};
        // The limit is set in the child only, so the test process keeps its own.
        setrlimit(RLIMIT_FSIZE, &limit);
        // The default action of SIGXFSZ ends the process, so the child dies mid-write instead of
        // seeing the write fail with EFBIG.
        std::signal(SIGXFSZ, SIG_DFL);
        XMLPreferences::WritePrefFile();
        _exit(0); // not reached: the write beyond the limit kills the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Any other way of ending means the save finished or failed without being killed, and the rest
    // would test nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(settingsFolder()))
        left.push_back(entry.path());
    // Exactly one entry is left, the temporary file; there is no settings.xml, because nothing was
    // written before.
    ASSERT_EQ(left.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(left.front().filename().string().rfind("settings.xml.", 0), 0u) << left.front();
    EXPECT_FALSE(fs::exists(settingsFile()));

    // One second ahead makes the temporary file, written moments ago, older than the given moment.
    XMLPreferences::RemoveInterruptedSaves(QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(fs::is_empty(settingsFolder()));
    EXPECT_EQ(m_box.messages, QStringList());
}

// The application-data folder follows the XDG rules on the variables' bytes: an absolute
// XDG_DATA_HOME is used as it stands, whatever its bytes; a relative or empty one is invalid and
// ignored, as is one that is not set, for $HOME/.local/share.
TEST_F(XmlPreferencesTest, DataHomeFollowsTheXdgRules)
{
    // HOME points at the sandbox so the fallback folder is created inside it.
    testing_support::EnvironmentOverride homeVariable("HOME");
    homeVariable.set(home().string());
    const fs::path fallback = home() / ".local" / "share";
    // A relative folder must not appear in the working folder either.
    const fs::path workingFolder = makeFolder("working");
    // The working folder becomes an empty folder, so a relative data home would create folders
    // there, and is_empty would catch them.
    const fs::path previousWorkingFolder = fs::current_path();
    fs::current_path(workingFolder);
    struct Case
    {
        const char* what;
        std::optional<std::string> variable; // nullopt: not set
        fs::path dataHome;
    };
    const Case cases[] = {
        {"absolute", (home() / "data").string(), home() / "data"},
        {"absolute, not UTF-8", (home() / "data\xff").string(), home() / "data\xff"},
        {"absolute, a cut-off sequence", (home() / "d\xe2\x82").string(), home() / "d\xe2\x82"},
        {"relative", "foo", fallback},
        {"relative with a dot", "./data", fallback},
        {"empty", "", fallback},
        {"not set", std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the fallback before each case means a file found there can come only from this
        // case.
        fs::remove_all(fallback);
        if (c.variable)
            useDataHome(*c.variable);
        else
            qunsetenv("XDG_DATA_HOME");
        // Each case expects its own path, so the data home is looked up again at every
        // InitPrefFile.
        restart();
        // Storing the case's name makes each case's file tell which case wrote it.
        XMLPreferences::SetPrefString("targetFilename", QString::fromUtf8(c.what));
        XMLPreferences::WritePrefFile();
        const fs::path file = c.dataHome / "Marrowind" / "settings.xml";
        // prefFile holds the chosen path, bytes unchanged, even where they are not UTF-8.
        EXPECT_EQ(XMLPreferences::prefFile.path(), file);
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        auto stored = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(stored, FolderItem(file)));
        EXPECT_EQ(stored->Value("targetFilename").toString(), QString::fromUtf8(c.what));
        EXPECT_TRUE(fs::is_empty(workingFolder));
    }
    // The bytes were kept: no folder named with the replacement character appeared beside.
    EXPECT_FALSE(fs::exists(home() / "data\xef\xbf\xbd"));
    // No case, including the ignored variables, shows a message.
    EXPECT_EQ(m_box.messages, QStringList());
    fs::current_path(previousWorkingFolder);
}

// --- Hand-edited values and kinds that do not match.

TEST_F(XmlPreferencesTest, LaunchCounterHoldingTextNeverAdvances)
{
    writeSettings(xmldictDocument("\t<key>open_counter</key>\n\t<string>five</string>\n"));
    XMLPreferences::InitPrefFile();
    ASSERT_EQ(m_box.messages, QStringList());

    // An integer getter on a stored string answers its default and shows the type message naming
    // the key.
    EXPECT_EQ(XMLPreferences::GetPrefInteger("open_counter", 0), 0);
    ASSERT_EQ(m_box.messages, QStringList{typeMessage("open_counter")});
    EXPECT_EQ(m_box.messages.front().split('\n').last(), "Key: open_counter");

    // The setter refuses too: a second message, and the string stays.
    XMLPreferences::SetPrefInteger("open_counter", 1);
    EXPECT_EQ(m_box.messages, QStringList(2, typeMessage("open_counter")));
    EXPECT_EQ(storedUnder("open_counter"), "string five");

    // The refused setter changed nothing, so the written file still holds the string, and it
    // survives a restart.
    XMLPreferences::WritePrefFile();
    restart();
    EXPECT_EQ(storedUnder("open_counter"), "string five");
}

// A store holding one value of each kind: nil and a real come from the file (the accessors
// cannot make them), the rest from the setters.
class XmlPreferencesKindsTest : public XmlPreferencesTest
{
protected:
    // NilDate and NilFolder are the date and folder getters with a nil default; they are separate
    // kinds because a nil default changes which stored values match.
    enum class Kind { String, Integer, Boolean, Date, NilDate, Folder, NilFolder };

    // The file with the null and the real is written before any test body runs; openMixedStore
    // loads it.
    void SetUp() override
    {
        XmlPreferencesTest::SetUp();
        m_folder = FolderItem(makeFolder("stored"));
        m_otherFolder = FolderItem(makeFolder("other"));
        writeSettings(xmldictDocument("\t<key>nothing</key>\n\t<null></null>\n"
                                      "\t<key>ratio</key>\n\t<real>2.5</real>\n"));
    }

    // An ASSERT inside this void helper returns only from the helper, so a failure here is
    // reported but the calling loop goes on.
    void openMixedStore()
    {
        m_box.messages.clear();
        // restart loads the file's two entries; the five setters then add one value of every other
        // kind.
        restart();
        XMLPreferences::SetPrefString("name", "Report");
        XMLPreferences::SetPrefInteger("count", 7);
        XMLPreferences::SetPrefBoolean("flag", true);
        XMLPreferences::SetPrefDate("when", utc(2024, 5, 1, 10, 0, 0));
        XMLPreferences::SetPrefFolderItem("folder", m_folder);
        ASSERT_EQ(storedUnder("nothing"), "nil");
        ASSERT_EQ(storedUnder("ratio"), "real 2.5");
        ASSERT_EQ(m_box.messages, QStringList());
    }

    // What the getter of kind answers for key; every default differs from the stored values.
    std::string get(Kind kind, const QString& key) const
    {
        // Each default differs from every stored value, so the answer shows whether the stored
        // value or the default came back.
        switch (kind) {
        case Kind::String:
            return describe(Variant(XMLPreferences::GetPrefString(key, "fallback")));
        case Kind::Integer:
            return describe(Variant(XMLPreferences::GetPrefInteger(key, -1)));
        case Kind::Boolean:
            return describe(Variant(XMLPreferences::GetPrefBoolean(key, false)));
        case Kind::Date:
            return describe(XMLPreferences::GetPrefDate(key, utc(2000, 1, 1, 0, 0, 0)));
        case Kind::NilDate:
            return describe(XMLPreferences::GetPrefDate(key, std::nullopt));
        case Kind::Folder:
            return describe(XMLPreferences::GetPrefFolderItem(key, m_otherFolder));
        case Kind::NilFolder:
            return describe(XMLPreferences::GetPrefFolderItem(key, FolderItem()));
        }
        return {};
    }

    // The text of the default that get passes for the same kind.
    std::string defaultOf(Kind kind) const
    {
        switch (kind) {
        case Kind::String:
            return "string fallback";
        case Kind::Integer:
            return "integer -1";
        case Kind::Boolean:
            return "false";
        case Kind::Date:
            return "date 2000-01-01T00:00:00Z";
        case Kind::NilDate:
        case Kind::NilFolder:
            return "nil";
        case Kind::Folder:
            return describe(m_otherFolder);
        }
        return {};
    }

    // Calls the setter of kind with a value that differs from every stored one, and answers
    // that value as text.
    std::string set(Kind kind, const QString& key) const
    {
        // NilDate has no nil to set, so it sets the same date as Date; NilFolder sets a nil
        // folder.
        switch (kind) {
        case Kind::String:
            XMLPreferences::SetPrefString(key, "changed");
            return "string changed";
        case Kind::Integer:
            XMLPreferences::SetPrefInteger(key, 99);
            return "integer 99";
        case Kind::Boolean:
            XMLPreferences::SetPrefBoolean(key, false);
            return "false";
        case Kind::Date:
        case Kind::NilDate:
            XMLPreferences::SetPrefDate(key, utc(2030, 6, 15, 8, 30, 0));
            return "date 2030-06-15T08:30:00Z";
        case Kind::Folder:
            XMLPreferences::SetPrefFolderItem(key, m_otherFolder);
            return describe(m_otherFolder);
        case Kind::NilFolder:
            XMLPreferences::SetPrefFolderItem(key, FolderItem());
            return "nil";
        }
        return {};
    }

    // m_folder is stored under "folder"; m_otherFolder is the folder getter's default and the
    // folder setter's value, so it differs from the stored one.
    FolderItem m_folder;
    FolderItem m_otherFolder;
};

TEST_F(XmlPreferencesKindsTest, GetterAnswersStoredValueOnlyForItsOwnKind)
{
    enum class Answer { Stored, Default };
    enum class Message { None, Type, FolderType };
    const struct
    {
        const char* key;
        Kind getter;
        Answer answer;
        Message message;
    } cases[] = {
        // Matching kinds.
        {"name", Kind::String, Answer::Stored, Message::None},
        {"NAME", Kind::String, Answer::Stored, Message::None},
        {"count", Kind::Integer, Answer::Stored, Message::None},
        {"flag", Kind::Boolean, Answer::Stored, Message::None},
        {"when", Kind::Date, Answer::Stored, Message::None},
        {"folder", Kind::Folder, Answer::Stored, Message::None},
        {"folder", Kind::NilFolder, Answer::Stored, Message::None},
        // A nil default against a stored nil: the same kind, so the stored nil comes back.
        {"nothing", Kind::NilDate, Answer::Stored, Message::None},
        // Kinds that differ, in both directions.
        {"count", Kind::String, Answer::Default, Message::Type},
        {"folder", Kind::String, Answer::Default, Message::Type},
        {"nothing", Kind::String, Answer::Default, Message::Type},
        {"name", Kind::Integer, Answer::Default, Message::Type},
        {"ratio", Kind::Integer, Answer::Default, Message::Type},
        {"flag", Kind::Integer, Answer::Default, Message::Type},
        {"count", Kind::Boolean, Answer::Default, Message::Type},
        {"name", Kind::Boolean, Answer::Default, Message::Type},
        {"name", Kind::Date, Answer::Default, Message::Type},
        {"nothing", Kind::Date, Answer::Default, Message::Type},
        {"when", Kind::NilDate, Answer::Default, Message::Type},
        {"when", Kind::String, Answer::Default, Message::Type},
        // The folder getter checks for a folder only.
        {"name", Kind::Folder, Answer::Default, Message::FolderType},
        {"count", Kind::Folder, Answer::Default, Message::FolderType},
        {"ratio", Kind::Folder, Answer::Default, Message::FolderType},
        {"nothing", Kind::Folder, Answer::Default, Message::FolderType},
        {"nothing", Kind::NilFolder, Answer::Default, Message::FolderType},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ", getter kind " + std::to_string(int(c.getter)));
        // Each case opens a fresh store, so no case sees what an earlier one set.
        openMixedStore();
        const std::string before = storedUnder(c.key);
        // The stored answer is compared with describeEntry's text, so get's descriptions must
        // match the store's.
        const std::string expected = c.answer == Answer::Stored ? before : defaultOf(c.getter);

        EXPECT_EQ(get(c.getter, c.key), expected);
        QStringList messages;
        if (c.message == Message::Type)
            messages << typeMessage(c.key);
        else if (c.message == Message::FolderType)
            messages << kFolderTypeMessage;
        EXPECT_EQ(m_box.messages, messages);
        EXPECT_EQ(storedUnder(c.key), before) << "a getter never changes the store";
    }
}

TEST_F(XmlPreferencesKindsTest, SetterStoresOnlyOverTheSameKind)
{
    const struct
    {
        const char* key;
        Kind setter;
        bool stored;
    } cases[] = {
        // The same kind replaces the value.
        {"name", Kind::String, true},
        {"count", Kind::Integer, true},
        {"flag", Kind::Boolean, true},
        {"when", Kind::Date, true},
        {"folder", Kind::Folder, true},
        // An absent key takes any kind, nil included.
        {"fresh", Kind::Integer, true},
        {"fresh", Kind::Folder, true},
        {"fresh", Kind::NilFolder, true},
        // A key holding nil (a folder that vanished) takes a folder again...
        {"nothing", Kind::Folder, true},
        // ...and nothing else.
        {"nothing", Kind::String, false},
        {"nothing", Kind::Integer, false},
        {"nothing", Kind::Date, false},
        // Other kinds that differ, in both directions.
        {"name", Kind::Integer, false},
        {"count", Kind::String, false},
        {"ratio", Kind::Integer, false},
        {"flag", Kind::String, false},
        {"when", Kind::String, false},
        {"name", Kind::Date, false},
        {"folder", Kind::String, false},
        {"folder", Kind::NilFolder, false},
        {"name", Kind::Folder, false},
        {"count", Kind::Folder, false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ", setter kind " + std::to_string(int(c.setter)));
        // A fresh store per case, as in the getter table.
        openMixedStore();
        const std::string before = storedUnder(c.key);

        const std::string value = set(c.setter, c.key);
        // A stored value must equal exactly what set reports, with no message; a refused one
        // leaves the previous entry and shows the type message naming the key.
        if (c.stored) {
            EXPECT_EQ(storedUnder(c.key), value);
            EXPECT_EQ(m_box.messages, QStringList());
        } else {
            EXPECT_EQ(storedUnder(c.key), before);
            EXPECT_EQ(m_box.messages, QStringList{typeMessage(c.key)});
        }
    }
}

// --- Failing writes.

TEST_F(XmlPreferencesTest, FailedWriteKeepsTheStoreAndTheNextWriteSucceeds)
{
    const FolderItem source(makeFolder("source"));
    XMLPreferences::InitPrefFile();
    XMLPreferences::SetPrefString("targetFilename", "first");
    XMLPreferences::SetPrefInteger("open_counter", 2);
    XMLPreferences::SetPrefBoolean("flag", true);
    XMLPreferences::SetPrefDate("when", utc(2024, 5, 1, 10, 0, 0));
    XMLPreferences::SetPrefFolderItem("sourceFolder", source);
    XMLPreferences::WritePrefFile();
    ASSERT_EQ(m_box.messages, QStringList());

    // The settings folder is replaced by a plain file while the program runs.
    fs::remove_all(settingsFolder());
    // A plain file now sits at the folder's path, so the save cannot create the settings file
    // inside it.
    writeFile(settingsFolder(), "in the way");
    XMLPreferences::SetPrefString("targetFilename", "second");
    XMLPreferences::WritePrefFile();
    EXPECT_EQ(m_box.messages, QStringList{kSaveMessage});
    // save_prefs goes through the same write and shows the save message again; a failure is not
    // remembered between writes.
    tarnwick::save_prefs();
    EXPECT_EQ(m_box.messages, QStringList(2, kSaveMessage)) << "every write tries again";

    m_box.messages.clear();
    // Failed writes left every kind in the store unchanged.
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", ""), "second");
    EXPECT_EQ(XMLPreferences::GetPrefInteger("open_counter", 0), 2);
    EXPECT_TRUE(XMLPreferences::GetPrefBoolean("flag", false));
    EXPECT_EQ(describe(XMLPreferences::GetPrefDate("when", utc(2000, 1, 1, 0, 0, 0))),
              "date 2024-05-01T10:00:00Z");
    EXPECT_EQ(describe(XMLPreferences::GetPrefFolderItem("sourceFolder", FolderItem())),
              describe(source));
    EXPECT_EQ(m_box.messages, QStringList());

    // With the folder back, the next write succeeds without a restart.
    fs::remove(settingsFolder());
    fs::create_directory(settingsFolder());
    XMLPreferences::WritePrefFile();
    EXPECT_EQ(m_box.messages, QStringList());
    restart();
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", ""), "second");
    EXPECT_EQ(XMLPreferences::GetPrefInteger("open_counter", 0), 2);
    EXPECT_EQ(describe(XMLPreferences::GetPrefFolderItem("sourceFolder", FolderItem())),
              describe(source));
    EXPECT_EQ(m_box.messages, QStringList());
}

// Limits the size of files this process may write while it lives (a full disk, in effect);
// writing past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    // Copying is deleted because a copy's destructor would restore the limits a second time.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The previous limits are kept so the destructor restores the soft and hard limits as they
        // were.
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_previous;
        // Only the soft limit is lowered; the hard limit stays, so raising the soft limit back
        // later is allowed.
        limited.rlim_cur = bytes;
        // If setrlimit fails, no limit is in force; callers check active() before relying on it.
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        // Runs whether or not the limit took effect; restoring the old values then changes
        // nothing.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_previous{};
    // The handler that was in place before, put back by the destructor.
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

TEST_F(XmlPreferencesTest, WriteFailingHalfwayLeavesThePreviousFileWhole)
{
    XMLPreferences::InitPrefFile();
    XMLPreferences::SetPrefString("targetFilename", "previous");
    XMLPreferences::WritePrefFile();
    const std::string previous = readFile(settingsFile());
    ASSERT_NE(previous.find("previous"), std::string::npos);

    XMLPreferences::SetPrefString("targetFilename", "next");
    bool limited = false;
    {
        // Smaller than any settings document, so the write stops part way.
        FileSizeLimit limit(16);
        // The write runs only while the limit is known to be in force, so a refused limit cannot
        // pass as a successful save.
        limited = limit.active();
        if (limited)
            XMLPreferences::WritePrefFile();
    }
    // Checked after the block, so the limit is already lifted when a failure ends the test.
    ASSERT_TRUE(limited) << "cannot limit the file size here";
    EXPECT_EQ(m_box.messages, QStringList{kSaveMessage});
    // Byte-for-byte equality shows that the failed save never touched the settings file itself.
    EXPECT_EQ(readFile(settingsFile()), previous);

    m_box.messages.clear();
    // With the limit gone the same store is written again, and the restart reads the new value.
    XMLPreferences::WritePrefFile();
    restart();
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", ""), "next");
    EXPECT_EQ(m_box.messages, QStringList());
}

} // namespace
