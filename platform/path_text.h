#pragma once

#include <QString>
#include <string>
#include <string_view>

// A path crosses between the host's bytes and Qt's text through these two, and nowhere else.
// File names on the hosts we ship for are bytes, mostly UTF-8 but not always: a name copied
// from an old disk or archive may hold any byte. The pair keeps every byte: valid UTF-8 reads
// as its characters, and each byte of an invalid sequence as one of the 128 code units
// U+DC80..U+DCFF (lone low surrogates, which valid UTF-8 never yields), which textToPath
// turns back into that byte. So textToPath(pathToText(bytes)) == bytes for any bytes.
//
// Text made this way is for handing on (to QFile, QSaveFile, a QUrl) or comparing, not for
// showing: show a path with QString::fromUtf8, which draws each bad byte as U+FFFD.

// The path's bytes as text, losslessly.
QString pathToText(std::string_view bytes);

// Text back to the path's bytes: UTF-8, but each U+DC80..U+DCFF standing alone as the byte
// it stands for. Any other unpaired surrogate (which pathToText never makes) becomes U+FFFD.
std::string textToPath(const QString& text);
