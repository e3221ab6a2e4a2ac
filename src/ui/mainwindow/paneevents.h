#pragma once

#include "ui/mainwindow/mainwindow.h"

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QObject>

// Event answers the list panes share.

// Base of the panes' event filters, which read the main window's members.
// The window deletes them before its child widgets: those still send events
// while they are destroyed, when the window's own part is already gone.
class PaneEventFilter : public QObject {
    Q_OBJECT
public:
    explicit PaneEventFilter(frmMain *main)
        : QObject(main)
        , m_main(main)
    {
    }

protected:
    frmMain *m_main;
};

// A drag over a pane: accepted with the action, or refused when the action
// is Qt::IgnoreAction.
inline void AnswerDrag(QDragMoveEvent *drag, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction) {
        drag->ignore();
        return;
    }
    drag->setDropAction(action);
    drag->accept();
}

// Delete (key code 46) runs the pane's delete command; Ctrl+A selects every
// row. True when the key was one of them.
template<typename DeleteCommand>
bool HandleListKey(QAbstractItemView *list, const QKeyEvent *key, DeleteCommand onDelete)
{
    if (key->key() == Qt::Key_Delete) {
        onDelete();
        return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
        list->selectAll();
        return true;
    }
    return false;
}
