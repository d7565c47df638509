#pragma once

#include <QString>

// The identity of the running program: its name, short name, build mode and edition, stored
// once at start-up, and the operations that depend on them.
namespace tarnwick {

// The values this program stores at start-up (App::Event_Open). The product name is also the
// fixed text of the main window's title and of the application menu; it does not follow
// appname.
constexpr const char* kProductName = "Marrowind";
constexpr const char* kProductShortName = "mw";
constexpr const char* kProductionBuildMode = "production";

// Empty until init stores them; fixed afterwards.
extern QString appname;      // "Marrowind": window titles, the settings folder's name
extern QString appshortname; // "mw": the application identifier in site links
extern QString build_mode;   // "production"; "development" sends site links to a local server
extern QString edition_id;   // the edition in site links: "direct", or "appstore" in the store

// True in the edition distributed through the application store (fixed when building).
#ifdef MARROWIND_STORE_EDITION
constexpr bool store_edition = true;
#else
constexpr bool store_edition = false;
#endif

// The edition identifier of this build: "appstore" in the store edition, else "direct".
constexpr const char* buildEditionId()
{
    return store_edition ? "appstore" : "direct";
}

// Stores the four identity values and gives the preferences the application's name, which
// names the settings folder; so this comes before the preferences are opened. (Start-up,
// tarnwick::init, is the desktop program's: see ui/tarnwick_init.h.)
void storeIdentity(const QString& name, const QString& shortName, const QString& buildMode,
                   const QString& editionId);

// Writes the preferences file (XMLPreferences::WritePrefFile).
void save_prefs();

// The maker's addresses. Links of the program lead through the web site (or, in the
// "development" build mode, a local server), the contact address is a mail address.
extern const QString kMakerWebSite;
extern const QString kContactAddress;
extern const QString kDevelopmentServer;

// Opens the maker's page for action ("review", "join_mailing_list") in the browser:
// <base>/click_from_app?app_id=<appshortname>&license_type=<edition_id>&action=<action>, with
// nothing escaped. The base is the local development server when build_mode is
// "development" (in any letter case), else the maker's web site.
void open_url(const QString& action);

} // namespace tarnwick
