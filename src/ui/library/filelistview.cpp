#include "ui/library/filelistview.h"

#include "ui/core/windowroutines.h"
#include "ui/library/entrylistmodel.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>

FileListView::FileListView(QWidget *parent)
    : QTreeView(parent)
    , m_entries(new EntryListModel(this))
{
    setModel(m_entries);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column widths follow the rows in view and a hundred more: measuring
    // a thousand rows on every fill cost a long list more than the fill.
    header()->setResizeContentsPrecision(100);
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { m_entries->allowRename(-1); });
}

int FileListView::rowCount() const
{
    return m_entries->rowCount();
}

QList<int> FileListView::selectedRows() const
{
    return SelectedRows(this);
}

QList<HitEntry> FileListView::selectedEntries() const
{
    QList<HitEntry> entries;
    for (int row : selectedRows())
        entries.append(m_entries->entry(row));
    return entries;
}

int FileListView::chosenRow() const
{
    return ChosenRow(this);
}

HitEntry FileListView::chosenEntry() const
{
    return m_entries->entry(chosenRow());
}

void FileListView::selectRow(int row)
{
    SelectOnlyRow(this, row);
}

void FileListView::startRename(int row)
{
    const QModelIndex index = m_entries->index(row, 0);
    if (!index.isValid())
        return;
    m_entries->allowRename(row);
    // The selection stays as it is, whatever keys are held.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    edit(index);
}
