// The program's translations as the windows show them: the language a locale asks for is
// found and installed with Qt's own, the windows built afterwards speak it (texts that name
// the product, the file types or the maker stay as they are), and English, or a language
// without a translation, keeps every text exactly as written.

#include "ui/translations.h"

#include "combine/combine_job.h"
#include "identity/tarnwick.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/windows.h"
#include "ui/help_about.h"
#include "ui/menu_bar1.h"
#include "ui/window1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testing_support::discardWindows;
using testing_support::PrintTo; // the rows below print as their label

// Each test starts and ends with no translation installed and no window or menu bar built, so
// the ones it builds take the texts of the language it installs, and no other test sees them.
class TranslationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        tarnwick::storeIdentity("Marrowind", "mw", "production", testing_support::editionId());
    }
    void TearDown() override { reset(); }

    static void reset()
    {
        installTranslations(QLocale::c());
        discardWindows<Window1, HelpAbout, MenuBar1>();
    }

    // The text of Qt's own Cancel button, as a message box shows it.
    static QString qtCancelText()
    {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    }

private:
    testing_support::IdentityKeeper m_identity;
};

TEST_F(TranslationsTest, GermanLocaleGivesGermanWindowsAndDialogs)
{
    ASSERT_TRUE(installTranslations(QLocale(QStringLiteral("de_DE"))));
    Window1* window = Window1::instance();

    EXPECT_EQ(window->StaticText2()->text(), QStringLiteral("Schritt 1"));
    EXPECT_EQ(window->PushButton1()->text(), QStringLiteral("Eingabeordner wählen"));
    EXPECT_EQ(window->PushButton2()->text(), QStringLiteral("Ausgabeordner wählen"));
    EXPECT_EQ(window->PushButton3()->text(), QStringLiteral("Dateien zusammenführen"));
    EXPECT_EQ(window->BevelButton1()->text(), QStringLiteral("Sitzung fortsetzen"));
    EXPECT_EQ(window->StaticText7()->text(), QStringLiteral("Optionen"));
    EXPECT_EQ(window->TextField1()->text(), QStringLiteral("Ausgabedatei"));
    EXPECT_EQ(window->About()->text(), QStringLiteral("Über Marrowind …"));
    EXPECT_EQ(window->EditMenu()->title(), QStringLiteral("&Bearbeiten"));
    // What names the product, the file types and the help symbol is the same in every language.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Marrowind"));
    EXPECT_EQ(window->BevelButton2()->text(), QStringLiteral("?"));
    EXPECT_EQ(window->PopupMenu1()->itemText(0), QStringLiteral(".txt"));
    EXPECT_EQ(window->PopupMenu1()->itemText(1), QStringLiteral(".csv"));

    HelpAbout* about = HelpAbout::instance();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Über Marrowind"));
    EXPECT_EQ(about->BevelButton1()->text(), QStringLiteral("OK"));
    EXPECT_EQ(about->StaticText8()->text(), tarnwick::kContactAddress);
    EXPECT_EQ(about->StaticText10()->text(), tarnwick::kMakerWebSite);

    // The settings' messages, under the context the preferences look them up in.
    EXPECT_EQ(QCoreApplication::translate("XMLPreferences",
                                          "Error!\n\nThe Preference Value is not a FolderItem!"),
              QStringLiteral("Fehler!\n\nDer Einstellungswert ist kein FolderItem."));
    // The combine job's messages, as its message box shows them.
    EXPECT_EQ(windowMessage({CombineFailure::Kind::NoOutputFolder}),
              QStringLiteral("Bitte wählen Sie zuerst einen Ausgabeordner."));
    EXPECT_EQ(windowMessage({CombineFailure::Kind::ToolMissing, "lam"}),
              QStringLiteral("Der Befehl „lam“ wurde nicht gefunden, daher wurden keine Dateien "
                             "zusammengeführt."));
    // Qt's own buttons speak the same language.
    EXPECT_EQ(qtCancelText(), QStringLiteral("Abbrechen"));
}

struct LanguageRow
{
    const char* label;
    const char* locale;
    const char* combineFiles; // the "Combine Files" button
    const char* qtCancel;     // Qt's own Cancel button
};

class ShippedLanguageTest : public TranslationsTest,
                            public ::testing::WithParamInterface<LanguageRow>
{
};

// Every shipped language, found from the locales that ask for it, regional variants included.
TEST_P(ShippedLanguageTest, IsFoundWithQtsOwnTranslation)
{
    const LanguageRow& row = GetParam();
    ASSERT_TRUE(installTranslations(QLocale(QString::fromLatin1(row.locale))));
    EXPECT_EQ(QCoreApplication::translate("Window1", "Combine Files"),
              QString::fromUtf8(row.combineFiles));
    EXPECT_EQ(qtCancelText(), QString::fromUtf8(row.qtCancel));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ShippedLanguageTest,
    ::testing::Values(LanguageRow{"German", "de_DE", "Dateien zusammenführen", "Abbrechen"},
                      LanguageRow{"SwissGerman", "de_CH", "Dateien zusammenführen", "Abbrechen"},
                      LanguageRow{"French", "fr_FR", "Fusionner les fichiers", "Annuler"},
                      LanguageRow{"CanadianFrench", "fr_CA", "Fusionner les fichiers", "Annuler"},
                      LanguageRow{"Spanish", "es_ES", "Combinar archivos", "Cancelar"},
                      LanguageRow{"MexicanSpanish", "es_MX", "Combinar archivos", "Cancelar"},
                      LanguageRow{"BrazilianPortuguese", "pt_BR", "Combinar arquivos", "Cancelar"},
                      LanguageRow{"Japanese", "ja_JP", "ファイルを結合", "キャンセル"},
                      LanguageRow{"SimplifiedChinese", "zh_CN", "合并文件", "取消"}),
    testing_support::LabelParamName());

struct EnglishRow
{
    const char* label;
    const char* locale;
};

class WrittenTextsTest : public TranslationsTest, public ::testing::WithParamInterface<EnglishRow>
{
};

// English, the C locale and languages without a translation install nothing, and take away
// what an earlier language installed: every text is the one written in the sources.
TEST_P(WrittenTextsTest, StayExactlyAsWritten)
{
    ASSERT_TRUE(installTranslations(QLocale(QStringLiteral("de_DE"))));
    EXPECT_FALSE(installTranslations(QLocale(QString::fromLatin1(GetParam().locale))));

    Window1* window = Window1::instance();
    EXPECT_EQ(window->StaticText2()->text(), QStringLiteral("Step 1:"));
    EXPECT_EQ(window->PushButton1()->text(), QStringLiteral("Select Input Folder"));
    EXPECT_EQ(window->PushButton3()->text(), QStringLiteral("Combine Files"));
    EXPECT_EQ(window->BevelButton1()->text(), QStringLiteral("Reload Last Session"));
    EXPECT_EQ(window->skip_header()->text(),
              QStringLiteral("Skip first line (Header row) in all files except first."));
    EXPECT_EQ(window->TextField1()->text(), QStringLiteral("OutputFile"));
    EXPECT_EQ(window->About()->text(), QStringLiteral("About Marrowind..."));
    EXPECT_EQ(window->EditMenu()->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(HelpAbout::instance()->windowTitle(), QStringLiteral("About Marrowind..."));
    EXPECT_EQ(HelpAbout::instance()->BevelButton1()->text(), QStringLiteral("Okay!"));
    EXPECT_EQ(qtCancelText(), QStringLiteral("Cancel"));
}

INSTANTIATE_TEST_SUITE_P(Locales, WrittenTextsTest,
                         ::testing::Values(EnglishRow{"AmericanEnglish", "en_US"},
                                           EnglishRow{"BritishEnglish", "en_GB"},
                                           EnglishRow{"C", "C"}, EnglishRow{"Italian", "it_IT"},
                                           EnglishRow{"Korean", "ko_KR"},
                                           // Not the Brazilian or the Simplified Chinese texts.
                                           EnglishRow{"EuropeanPortuguese", "pt_PT"},
                                           EnglishRow{"TraditionalChinese", "zh_TW"}),
                         testing_support::LabelParamName());

} // namespace
