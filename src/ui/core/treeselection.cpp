/*
 * Presents a tree widget's top-level items as a ListSelection; a null widget counts as empty, with
 * nothing selected.
 */
#include "ui/core/treeselection.h"

#include "ui/core/itemkeys.h"

#include <QItemSelectionModel>
#include <QTreeWidget>

bool TreeSelection::hasSelection() const
{
    return m_list && m_list->selectionModel()->hasSelection();
}

int TreeSelection::rowCount() const
{
    return m_list ? m_list->topLevelItemCount() : 0;
}

QString TreeSelection::rowKey(int row) const
{
    // Both row lookups expect a non-null list and a row below rowCount.
    return ItemKey(m_list->topLevelItem(row));
}

bool TreeSelection::rowSelected(int row) const
{
    return m_list->topLevelItem(row)->isSelected();
}
