#pragma once

#include <QString>

// The keys the program keeps its settings under, all in one place: each is the name of the
// property it keeps. An older settings file without a key reads as the getter's default.
namespace PreferenceKeys {

// The main window's state (Window1).
inline const QString kSourceFolder = QStringLiteral("sourceFolder");
inline const QString kOutputFolder = QStringLiteral("outputFolder");
inline const QString kTargetFilename = QStringLiteral("targetFilename");
// The Options menu's choices (a Boolean each, off when absent) and the file column's name (a
// String, empty when absent).
inline const QString kCheckHeaders = QStringLiteral("checkHeaders");
inline const QString kEnsureNewline = QStringLiteral("ensureNewline");
inline const QString kStripByteOrderMarks = QStringLiteral("stripByteOrderMarks");
inline const QString kReplaceOutput = QStringLiteral("replaceOutput");
inline const QString kFileColumnName = QStringLiteral("fileColumnName");
// The launch count of the store edition (LaunchCount), an Integer.
inline const QString kOpenCounter = QStringLiteral("open_counter");

} // namespace PreferenceKeys
