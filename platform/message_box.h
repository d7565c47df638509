#pragma once

#include <QString>
#include <functional>

// MsgBox: the one way the program tells the user about a problem. The handler is replaceable:
// the desktop program installs a modal message box, the headless command keeps the default
// (one line on standard error) and tests install a recorder.
using MsgBoxHandler = std::function<void(const QString& text)>;

void MsgBox(const QString& text);

// Installs handler (an empty one restores the default) and returns the one it replaces.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);
