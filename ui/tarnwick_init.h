#pragma once

#include <QString>

namespace tarnwick {

// Start-up of the desktop program: stores the identity, opens the preferences and shows the
// main window (in the store edition, then counts the launch). When another copy of the program
// runs for the same settings folder, hands the command line over to it instead and ends the
// event loop with exit code 0 (1 when that copy does not answer), before any setting is read.
void init(const QString& name, const QString& shortName, const QString& buildMode,
          const QString& editionId);

} // namespace tarnwick
