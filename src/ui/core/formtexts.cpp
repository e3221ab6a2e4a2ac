#include "ui/core/formtexts.h"

#include "core/texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace {

// "Numeric": the whole text reads as a number, taken as a 16-bit integer.
bool numberIn(const QVariant &property, qint16 &number)
{
    if (!property.isValid())
        return false;
    bool ok = false;
    const double value = property.toString().trimmed().toDouble(&ok);
    if (!ok || value < -32768.5 || value > 32767.5)
        return false;
    number = qint16(qRound(value));
    return true;
}

bool setCaption(QWidget *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else
        return false; // no caption (text boxes, lists): left as it is
    return true;
}

void applyTagAndToolTip(QObject *object, const std::function<void(const QString &)> &setText)
{
    qint16 number = 0;
    if (numberIn(object->property("Tag"), number))
        setText(LoadText(number));
    if (auto *widget = qobject_cast<QWidget *>(object)) {
        if (numberIn(object->property("ToolTipText"), number))
            widget->setToolTip(LoadText(number));
    }
}

void applyToMenu(QMenu *menu)
{
    qint16 number = 0;
    if (numberIn(menu->title(), number))
        menu->setTitle(LoadText(number));
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->menu())
            continue; // walked as a menu of its own
        if (numberIn(action->text(), number))
            action->setText(LoadText(number));
    }
}

// Tabs keep their numbers in the tab data (the Tag) and the tab tool tip.
void applyToTabs(QTabBar *tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        qint16 number = 0;
        if (numberIn(tabs->tabData(i), number))
            tabs->setTabText(i, LoadText(number));
        if (numberIn(tabs->tabToolTip(i), number))
            tabs->setTabToolTip(i, LoadText(number));
    }
}

// Tool bar buttons are actions carrying a "Tag" property.
void applyToToolBar(QToolBar *bar)
{
    const QList<QAction *> actions = bar->actions();
    for (QAction *action : actions) {
        qint16 number = 0;
        if (numberIn(action->property("Tag"), number))
            action->setToolTip(LoadText(number));
    }
}

// Column headers keep their number in the header item's TagRole data.
void applyToListView(QTreeWidget *list)
{
    QTreeWidgetItem *header = list->headerItem();
    for (int column = 0; header && column < header->columnCount(); ++column) {
        qint16 number = 0;
        if (numberIn(header->data(column, TagRole), number))
            header->setText(column, LoadText(number));
    }
}

// Picture boxes (tool buttons used as picture buttons) get only a tool tip,
// which names them to screen readers too while they show no text.
void applyToPictureBox(QToolButton *button)
{
    qint16 number = 0;
    if (numberIn(button->property("ToolTipText"), number) || numberIn(button->property("Tag"), number)) {
        button->setToolTip(LoadText(number));
        if (button->text().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
}

void applyToControl(QObject *object)
{
    if (auto *menu = qobject_cast<QMenu *>(object))
        applyToMenu(menu);
    else if (auto *tabs = qobject_cast<QTabBar *>(object))
        applyToTabs(tabs);
    else if (auto *bar = qobject_cast<QToolBar *>(object))
        applyToToolBar(bar);
    else if (auto *list = qobject_cast<QTreeWidget *>(object))
        applyToListView(list);
    else if (auto *button = qobject_cast<QToolButton *>(object);
             button && !qobject_cast<QToolBar *>(button->parentWidget()))
        applyToPictureBox(button);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        applyTagAndToolTip(widget, [widget](const QString &text) { setCaption(widget, text); });
}

} // namespace

void ApplyFormTexts(QWidget *window)
{
    if (!window)
        return;
    qint16 number = 0;
    if (numberIn(window->property("Tag"), number))
        window->setWindowTitle(LoadText(number));
    const QList<QObject *> controls = window->findChildren<QObject *>();
    for (QObject *control : controls)
        applyToControl(control);
}
