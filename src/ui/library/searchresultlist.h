#pragma once

#include <QTreeWidget>

// The search window's result list: a drag source whose drag carries the
// text "lstSearch".
class SearchResultList : public QTreeWidget {
    Q_OBJECT
public:
    explicit SearchResultList(QWidget *parent = nullptr);

    // Sorts by a column; the header shows it.
    void sortByColumn(int column, Qt::SortOrder order);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};
