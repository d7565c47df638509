// Links through the maker's site: the address that tarnwick::open_url hands to the system for
// each identity and action, and the identity values it reads.

#include "identity/tarnwick.h"
#include "platform/show_url.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using testing_support::ShowURLRecorder;

namespace {

using testing_support::PrintTo; // the rows below print as their label

// Keeps the identity of the process as it was before the test.
class SiteLinksTest : public ::testing::Test
{
protected:
    // Collects the addresses that open_url hands to the system, so a test can compare
    // recorder.urls with what it expects instead of opening anything.
    ShowURLRecorder recorder;

private:
    // As a member it lives exactly as long as one test, so the storeIdentity calls made in a test
    // end with that test.
    testing_support::IdentityKeeper m_identity;
};

// A plain TEST with no fixture, because it only reads the edition fixed at build time and stores
// no identity; if constexpr keeps just the branch for this build.
TEST(SiteLinksIdentity, EditionFollowsTheBuild)
{
    if constexpr (tarnwick::store_edition)
        EXPECT_STREQ(tarnwick::buildEditionId(), "appstore");
    else
        EXPECT_STREQ(tarnwick::buildEditionId(), "direct");
}

// One row of the address table: shortName, buildMode and editionId go to storeIdentity, action
// goes to open_url, and expected is the one address that must come out.
struct LinkCase
{
    // Names the generated test through LabelParamName, so each label is unique and uses only
    // letters, digits and underscores, as gtest test names require.
    const char* label;
    const char* shortName;
    const char* buildMode;
    const char* editionId;
    const char* action;
    const char* expected;
};

// Joins the fixture to the parameter, so every row gets its own recorder and its own kept
// identity.
class SiteLinkAddressTest : public SiteLinksTest, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(SiteLinkAddressTest, OneAddressIsHandedToTheSystem)
{
    const LinkCase& link = GetParam();
    // The app name is the same for every row; only the three values that the address is built from
    // change.
    tarnwick::storeIdentity(QStringLiteral("Marrowind"), QString::fromUtf8(link.shortName),
                            QString::fromUtf8(link.buildMode), QString::fromUtf8(link.editionId));

    tarnwick::open_url(QString::fromUtf8(link.action));

    // Comparing with a one-element list checks both that exactly one address was handed over and
    // that it is this one.
    EXPECT_EQ(recorder.urls, QStringList{QString::fromUtf8(link.expected)});
}

// The rows trace the rule: app_id comes from shortName, license_type from editionId, and action is
// the text given to open_url, all copied verbatim. The host is localhost:8087 only when buildMode
// equals "development" ignoring letter case, so "dEvElOpMeNt" goes local, while " development "
// (padded) and "develop" go to the site.
INSTANTIATE_TEST_SUITE_P(
    SiteLinks, SiteLinkAddressTest,
    ::testing::Values(
        // The values of the shipped builds.
        LinkCase{"review_direct", "mw", "production", "direct", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        LinkCase{"mailing_list_direct", "mw", "production", "direct", "join_mailing_list",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=join_mailing_list"},
        LinkCase{"review_store", "mw", "production", "appstore", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=appstore"
                 "&action=review"},
        // "development" in any letter case leads to the local server, same path and query.
        LinkCase{"development", "mw", "development", "direct", "review",
                 "http://localhost:8087/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        LinkCase{"Development", "mw", "Development", "appstore", "join_mailing_list",
                 "http://localhost:8087/click_from_app?app_id=mw&license_type=appstore"
                 "&action=join_mailing_list"},
        LinkCase{"DEVELOPMENT", "mw", "DEVELOPMENT", "direct", "review",
                 "http://localhost:8087/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        LinkCase{"dEvElOpMeNt", "mw", "dEvElOpMeNt", "direct", "review",
                 "http://localhost:8087/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        // Any other text, even one close to it, leads to the maker's web site.
        LinkCase{"empty_mode", "mw", "", "direct", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        LinkCase{"develop", "mw", "develop", "direct", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        LinkCase{"developments", "mw", "developments", "direct", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        LinkCase{"development_padded", "mw", " development ", "direct", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        LinkCase{"staging", "mw", "staging", "direct", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=review"},
        // An empty edition still sends its key.
        LinkCase{"empty_edition", "mw", "production", "", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type="
                 "&action=review"},
        // Nothing is escaped or encoded.
        LinkCase{"action_with_space", "mw", "production", "direct", "join mailing list",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=join mailing list"},
        LinkCase{"action_with_ampersand", "mw", "production", "direct", "a&b=c",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=a&b=c"},
        LinkCase{"action_with_escapes", "mw", "production", "direct", "caf\xc3\xa9%20#top/?",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action=caf\xc3\xa9%20#top/?"},
        LinkCase{"empty_action", "mw", "production", "direct", "",
                 "http://www.tarnwick.example/click_from_app?app_id=mw&license_type=direct"
                 "&action="},
        LinkCase{"other_short_name_and_edition", "x y", "production", "a&b", "review",
                 "http://www.tarnwick.example/click_from_app?app_id=x y&license_type=a&b"
                 "&action=review"}),
    testing_support::LabelParamName());

// Shows that the identity is read again at each call rather than once: the two identical calls
// give two entries, and after the switch to development only the third address goes to the local
// server.
TEST_F(SiteLinksTest, EveryCallHandsOverItsOwnAddress)
{
    tarnwick::storeIdentity("Marrowind", "mw", "production", "direct");
    tarnwick::open_url("review");
    tarnwick::open_url("review");
    // Only buildMode changes here, so the host is the only part of the third address that differs
    // from the first two, apart from the action.
    tarnwick::storeIdentity("Marrowind", "mw", "development", "direct");
    tarnwick::open_url("join_mailing_list");

    EXPECT_EQ(recorder.urls, (QStringList{"http://www.tarnwick.example/click_from_app?app_id=mw"
                                          "&license_type=direct&action=review",
                                          "http://www.tarnwick.example/click_from_app?app_id=mw"
                                          "&license_type=direct&action=review",
                                          "http://localhost:8087/click_from_app?app_id=mw"
                                          "&license_type=direct&action=join_mailing_list"}));
}

} // namespace
