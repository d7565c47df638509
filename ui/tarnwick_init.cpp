#include "ui/tarnwick_init.h"

#include "identity/tarnwick.h"
#include "platform/command_line.h"
#include "prefs/xml_preferences.h"
#include "ui/launch_count.h"
#include "ui/running_copy.h"
#include "ui/window1.h"

#include <QCoreApplication>

namespace tarnwick {

void init(const QString& name, const QString& shortName, const QString& buildMode,
          const QString& editionId)
{
    // The settings folder is named after the application: the identity comes first.
    storeIdentity(name, shortName, buildMode, editionId);
    // One running copy per settings folder, settled before any setting is read: a later start
    // hands over to the running copy and ends without reading, counting or writing anything.
    switch (RunningCopy::claim(XMLPreferences::PrefFolder(), QCoreApplication::arguments())) {
    case RunningCopy::Claim::Running:
        break;
    case RunningCopy::Claim::HandedOver:
        QCoreApplication::exit(0);
        return;
    case RunningCopy::Claim::NoAnswer:
        CommandLine::complain("marrowind",
                              QStringLiteral("another copy is running but does not answer"));
        QCoreApplication::exit(1);
        return;
    }
    // No save of ours is under way yet: whatever an interrupted one left is stale.
    if (const QDateTime since = RunningCopy::lockedSince(); since.isValid())
        XMLPreferences::RemoveInterruptedSaves(since);
    XMLPreferences::InitPrefFile();
    Window1::instance()->show();
    if (store_edition)
        LaunchCount();
}

} // namespace tarnwick
