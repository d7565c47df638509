#pragma once

#include <QString>
#include <functional>

// Hands a web or "mailto:" address to the system's default handler for its scheme. The
// program learns nothing back. The handler is replaceable: the desktop program installs the
// system's, tests a recorder; without one, nothing happens.
void ShowURL(const QString& url);

using ShowURLHandler = std::function<void(const QString& url)>;

// Installs handler (an empty one restores the default, which does nothing) and returns the
// one it replaces.
ShowURLHandler SetShowURLHandler(ShowURLHandler handler);
