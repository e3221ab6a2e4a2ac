#pragma once

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QTreeWidget>

// Event answers the list panes share.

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
template <typename DeleteCommand>
bool HandleListKey(QTreeWidget *list, const QKeyEvent *key, DeleteCommand onDelete)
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
