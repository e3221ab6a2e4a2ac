#pragma once

#include "library/hitcollection.h"

#include <QList>
#include <QTreeView>

class EntryListModel;

// The main window's file list ("lstFiles") over its entry model: the rows
// the user chose, in list order, and renaming a title in place.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget *parent = nullptr);

    EntryListModel *entries() const { return m_entries; }
    int rowCount() const;

    QList<int> selectedRows() const;
    QList<HitEntry> selectedEntries() const;
    // The current row when it is selected, else the first selected; -1.
    int chosenRow() const;
    HitEntry chosenEntry() const;
    // Makes row the current and only selected row (-1: none).
    void selectRow(int row);
    // Opens the editor on the row's title.
    void startRename(int row);

private:
    EntryListModel *m_entries;
};
