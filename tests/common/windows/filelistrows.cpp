/*
 * Test helpers for the main window's file list. They reach cells through the view's entries()
 * model and rows through its selection model; a row's title is its column 0 text.
 */
#include "filelistrows.h"

#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"

#include <QStringList>

QString FileRowText(const FileListView *list, int row, int column)
{
    // Display-role text; an index outside the model gives an empty string.
    return list->entries()->index(row, column).data().toString();
}

int FileRowOf(const FileListView *list, const QString &title)
{
    for (int row = 0, n = list->rowCount(); row < n; ++row) {
        // The first match returns, so duplicate titles give the lowest row.
        if (FileRowText(list, row) == title)
            return row;
    }
    return -1;
}

QStringList FileRowTitles(const FileListView *list)
{
    QStringList titles;
    for (int row = 0, n = list->rowCount(); row < n; ++row)
        titles << FileRowText(list, row);
    return titles;
}

void SetFileRowSelected(FileListView *list, int row, bool selected)
{
    // The Rows flag spreads the change from the first cell to the whole row.
    list->selectionModel()->select(list->entries()->index(row, 0),
                                   (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                       | QItemSelectionModel::Rows);
}

bool FileRowSelected(const FileListView *list, int row)
{
    return list->selectionModel()->isRowSelected(row, QModelIndex());
}

QRect FileRowRect(const FileListView *list, int row, int column)
{
    return list->visualRect(list->entries()->index(row, column));
}

void SelectFileRowsTitled(FileListView *list, const QStringList &titles)
{
    // Clears first, then selects every row whose title is listed, duplicates included.
    list->clearSelection();
    for (int row = 0, n = list->rowCount(); row < n; ++row) {
        if (titles.contains(FileRowText(list, row)))
            SetFileRowSelected(list, row);
    }
}
