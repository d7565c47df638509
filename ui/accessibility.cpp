#include "ui/accessibility.h"

#include "ui/controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// A pop-up menu named by what it chooses ("Output file type", or the label it is the buddy
// of), with its chosen row (or an editable one's text) as its value. Qt's own names a pop-up
// menu after its chosen row on Linux, so the name it is given never reaches the screen reader.
class NamedPopupMenu : public QAccessibleWidget
{
public:
    explicit NamedPopupMenu(QComboBox* menu) : QAccessibleWidget(menu, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return menu()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // Its children are the list it pops up and, when editable, its text field, as Qt's own.
    int childCount() const override { return menu()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(menu()->view());
        if (index == 1 && menu()->isEditable())
            return QAccessible::queryAccessibleInterface(menu()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; child != nullptr && index < childCount(); ++index) {
            if (QAccessibleInterface* mine = this->child(index);
                mine != nullptr && mine->object() == child->object())
                return index;
        }
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            menu()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* menu() const { return static_cast<QComboBox*>(widget()); }
};

// A label drawn as a link: a link named by its text, which the press action opens as Space
// does (see linkPress).
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(QLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(widget(), &press);
    }
};

bool isSeparator(const QObject* object)
{
    const auto* frame = qobject_cast<const QFrame*>(object);
    return frame != nullptr && qobject_cast<const QLabel*>(object) == nullptr &&
           (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// Asked for each class of an object, its own first; an answer of nullptr leaves it to Qt.
QAccessibleInterface* accessibleControl(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    // Asked when the menu is built, before it has a name; it answers with the name it has then.
    if (className == QLatin1String("QComboBox"))
        return new NamedPopupMenu(static_cast<QComboBox*>(widget));
    if (className == QLatin1String("QLabel") && isLinkLabel(object))
        return new LinkAccessible(static_cast<QLabel*>(widget));
    // A line between parts of a window, not a frame around something.
    if (className == QLatin1String("QFrame") && isSeparator(object))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    // A top-level window of ours built on a plain widget (the review prompt) is a window, not
    // a filler.
    if (className == QLatin1String("QWidget") && widget->isWindow() &&
        object->metaObject()->className() != className)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    QAccessible::installFactory(accessibleControl);
}
