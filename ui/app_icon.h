#pragma once

#include <QIcon>

// The program's icon, from the PNGs built into the program at every size the menu entry's icon
// comes in (16 to 256 px), so it shows without any image plugin. Null only when the program
// was built without them.
QIcon applicationIcon();
