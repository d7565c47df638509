#include "app/tarnwick.h"

#include "combine/window1.h"
#include "info/launch_count.h"
#include "prefs/xml_preferences.h"

namespace tarnwick {

void init(const QString& name, const QString& shortName, const QString& buildMode,
          const QString& editionId)
{
    // The settings folder is named after the application: the identity comes first.
    storeIdentity(name, shortName, buildMode, editionId);
    XMLPreferences::InitPrefFile();
    Window1::instance()->show();
    if (store_edition)
        LaunchCount();
}

} // namespace tarnwick
