#pragma once

// Installs the desktop program's real message box, folder dialog and address opener behind
// MsgBox, SelectFolderDialog and ShowURL (Qt Widgets). Needs a QApplication.
void installDesktopSeams();
