// The program's icon: built into the program at every size of the menu entry's icon, and
// carried by every window the program shows, down to the window the platform shows.

#include "ui/app_icon.h"

#include "identity/tarnwick.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"
#include "tests/support/windows.h"
#include "ui/help_about.h"
#include "ui/review_us.h"
#include "ui/window1.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ApplicationIcon, HoldsEverySizeOfTheMenuEntrysIcon)
{
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        // Drawn at that size, not scaled from another one.
        EXPECT_EQ(icon.pixmap(QSize(size, size)).size(), QSize(size, size)) << size;
    }
}

TEST(ApplicationIcon, EveryWindowCarriesItOnScreen)
{
    testing_support::IdentityKeeper identity;
    tarnwick::storeIdentity("Marrowind", "mw", "production", testing_support::editionId());
    testing_support::MsgBoxRecorder box;
    const qint64 programIcon = QApplication::windowIcon().cacheKey();
    ASSERT_FALSE(QApplication::windowIcon().isNull());

    const std::vector<QPointer<QWidget>> windows = {Window1::instance(), HelpAbout::instance(),
                                                    ReviewUs::instance()};
    for (const QPointer<QWidget>& window : windows) {
        ASSERT_FALSE(window.isNull());
        window->winId(); // the platform's window, as showing the window creates it
        const QString name = window->objectName();
        EXPECT_EQ(window->windowIcon().cacheKey(), programIcon) << name.toStdString();
        ASSERT_NE(window->windowHandle(), nullptr) << name.toStdString();
        EXPECT_FALSE(window->windowHandle()->icon().isNull()) << name.toStdString();
    }
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

} // namespace
