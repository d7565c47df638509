#pragma once

// The program's top-level windows as the window tests find them; for tests that link the UI.

#include "identity/tarnwick.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

// Every top-level window of class Window that exists, shown or hidden; empty when there is none.
template <class Window> std::vector<Window*> topLevelWindows()
{
    std::vector<Window*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            windows.push_back(window);
    }
    return windows;
}

// Those of them that are shown.
template <class Window> std::vector<Window*> shownTopLevelWindows()
{
    std::vector<Window*> shown;
    for (Window* window : topLevelWindows<Window>()) {
        if (window->isVisible())
            shown.push_back(window);
    }
    return shown;
}

// Lets windows that were closed be discarded, as the event loop would.
inline void discardClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Deletes every top-level window of the classes Windows, shown or hidden, then discards the
// closed ones; when there is none, it builds none (an instance() would, only to be deleted).
template <class... Windows> void discardWindows()
{
    // Picked first, then deleted: a window may take another, or a menu of its own, with it.
    std::vector<QPointer<QWidget>> picked;
    const auto pick = [&picked](const auto& windows) {
        picked.insert(picked.end(), windows.begin(), windows.end());
    };
    (pick(topLevelWindows<Windows>()), ...);
    for (const QPointer<QWidget>& window : picked)
        delete window.data();
    discardClosedWindows();
}

// The edition this build is ("direct" or "appstore"), as the identity stores it.
inline QString editionId()
{
    return QString::fromLatin1(tarnwick::buildEditionId());
}

// The window's title (under "<title>") and the text of every label in it, by object name; labels
// without a name share the key "".
inline QMap<QString, QString> textsOf(const QWidget* window)
{
    QMap<QString, QString> texts;
    texts.insert(QStringLiteral("<title>"), window->windowTitle());
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts.insert(label->objectName(), label->text());
    return texts;
}

// Presses Tab in window (on the control that has the keyboard, or the window when none has)
// and checks that the keyboard lands on link, which then shows a focus frame, and that Return,
// Enter and Space each open address once; urls is what the test's ShowURL recorder holds.
inline void tabToLinkAndPressIt(QWidget* window, QLabel* link, const QString& address,
                                QStringList& urls)
{
    SCOPED_TRACE(link->objectName().toStdString());
    const QImage unfocused = link->grab().toImage();
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : window, Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_NE(link->grab().toImage(), unfocused) << "no focus frame";
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        urls.clear();
        QTest::keyClick(link, key);
        EXPECT_EQ(urls, QStringList{address});
    }
}

} // namespace testing_support
