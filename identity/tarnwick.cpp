/*
 * Holds the program's identity in four namespace globals that storeIdentity writes together, hands
 * the name to the preferences for their folder, and lets save_prefs write the preferences file.
 */
#include "identity/tarnwick.h"

#include "prefs/xml_preferences.h"

namespace tarnwick {

QString appname;
QString appshortname;
QString build_mode;
QString edition_id;

void storeIdentity(const QString& name, const QString& shortName, const QString& buildMode,
                   const QString& editionId)
{
    appname = name;
    appshortname = shortName;
    build_mode = buildMode;
    edition_id = editionId;
    XMLPreferences::applicationName = name; // the settings folder bears it
}

void save_prefs()
{
    XMLPreferences::WritePrefFile();
}

} // namespace tarnwick
