#pragma once

#include <QString>

// The identity of the running program: its name, short name, build mode and edition, stored
// once at start-up, and the operations that depend on them.
namespace tarnwick {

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

// Stores the four identity values; they name the settings folder, so this comes before the
// preferences are opened.
void storeIdentity(const QString& name, const QString& shortName, const QString& buildMode,
                   const QString& editionId);

// Writes the preferences file (XMLPreferences::WritePrefFile).
void save_prefs();

} // namespace tarnwick
