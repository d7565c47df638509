#pragma once

class QLocale;

// The program's texts are written in English. Their translations ship as
// translations/marrowind_<language>.qm in the resources folder (resourcesDirectory()), in the
// build tree as when installed; Qt's own (qtbase_<language>.qm) come from Qt's translations
// folder (QLibraryInfo::TranslationsPath).
//
// Installs on the application the program's translation for the first of locale's UI
// languages that has one (so "de-CH" finds German), together with Qt's own translation for
// that same language, so that Qt's dialogs and buttons speak it too; what an earlier call
// installed is removed first. English (or C) coming first in the list, no translation for any
// of the languages, or no translations folder: nothing is installed and every text stays as
// written. Answers whether a translation of the program's texts was installed. Needs the
// application object; controls built before the call keep their texts.
bool installTranslations(const QLocale& locale);
