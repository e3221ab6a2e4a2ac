#pragma once

#include <QTreeView>

class FileRowsModel;

// The search window's result list over its model: a drag source whose drag
// carries the text "lstSearch".
class SearchResultList : public QTreeView {
    Q_OBJECT
public:
    explicit SearchResultList(QWidget *parent = nullptr);

    FileRowsModel *results() const { return m_results; }
    // Sorts by a column; the header shows it.
    void sortByColumn(int column, Qt::SortOrder order);

private:
    FileRowsModel *m_results;
};
