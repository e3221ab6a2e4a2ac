/*
 * Presents a view's model rows as a ListSelection; a null view counts as empty, with nothing
 * selected.
 */
#include "ui/core/viewselection.h"

#include "ui/core/itemkeys.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

bool ViewSelection::hasSelection() const
{
    return m_list && m_list->selectionModel()->hasSelection();
}

int ViewSelection::rowCount() const
{
    return m_list ? m_list->model()->rowCount() : 0;
}

QString ViewSelection::rowKey(int row) const
{
    return m_list->model()->index(row, 0).data(ItemKeyRole).toString();
}

bool ViewSelection::rowSelected(int row) const
{
    // A row counts as selected only when all its items under the root are selected.
    return m_list->selectionModel()->isRowSelected(row, QModelIndex());
}
