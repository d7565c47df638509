// The identity values: empty until start-up stores them, then naming the settings folder;
// save_prefs writing the settings file.

#include "identity/tarnwick.h"
#include "prefs/xml_preferences.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(TarnwickDeathTest, IdentityIsEmptyUntilStored)
{
    // A fresh process, so that no other test has stored an identity yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the "threadsafe" style, the test binary is run again for this test alone. The child
    // reports only through its exit code, and std::_Exit ends it without running destructors or
    // atexit handlers.
    EXPECT_EXIT(
        {
            const bool empty = tarnwick::appname.isEmpty() && tarnwick::appshortname.isEmpty() &&
                               tarnwick::build_mode.isEmpty() && tarnwick::edition_id.isEmpty();
            std::_Exit(empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class TarnwickTest : public ::testing::Test, protected testing_support::PreferencesSandbox
{
protected:
    void SetUp() override { tarnwick::storeIdentity("Marrowind", "mw", "production", "direct"); }

    // Its messages are compared with an empty list after save_prefs, so any message recorded there
    // fails the test.
    testing_support::MsgBoxRecorder m_box;

private:
    testing_support::IdentityKeeper m_identity;
};

TEST_F(TarnwickTest, StoredIdentityNamesTheSettingsFolder)
{
    // Storing again replaces the identity that SetUp stored, and all four values read back exactly
    // as given.
    tarnwick::storeIdentity("Other Tool", "ot", "development", "appstore");
    EXPECT_EQ(tarnwick::appname, "Other Tool");
    EXPECT_EQ(tarnwick::appshortname, "ot");
    EXPECT_EQ(tarnwick::build_mode, "development");
    EXPECT_EQ(tarnwick::edition_id, "appstore");

    XMLPreferences::InitPrefFile();
    XMLPreferences::SetPrefString("targetFilename", "elsewhere");
    XMLPreferences::WritePrefFile();
    // The file is written under dataHome() in a folder named by the appname just stored, and the
    // sandbox's settingsFolder() is never made.
    EXPECT_TRUE(fs::is_regular_file(dataHome() / "Other Tool" / "settings.xml"));
    EXPECT_FALSE(fs::exists(settingsFolder()));
}

TEST_F(TarnwickTest, SavePrefsWritesTheSettingsFile)
{
    XMLPreferences::InitPrefFile();
    XMLPreferences::SetPrefString("targetFilename", "saved through save_prefs");
    // Without this, an earlier file could supply the value read back at the end.
    ASSERT_FALSE(fs::exists(settingsFile()));
    tarnwick::save_prefs();
    EXPECT_EQ(m_box.messages, QStringList());

    // The preferences are reset before the second InitPrefFile so that the string checked next can
    // only come from the file save_prefs wrote.
    resetPreferences();
    XMLPreferences::InitPrefFile();
    EXPECT_EQ(XMLPreferences::GetPrefString("targetFilename", ""), "saved through save_prefs");
}

} // namespace
