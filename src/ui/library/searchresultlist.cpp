#include "ui/library/searchresultlist.h"

#include "ui/library/searchresultmodel.h"

#include <QHeaderView>
#include <algorithm>

SearchResultList::SearchResultList(QWidget *parent)
    : QTreeView(parent)
    , m_results(new SearchResultModel(this))
{
    setObjectName(QStringLiteral("lstSearch"));
    setModel(m_results);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
}

void SearchResultList::sortByColumn(int column, Qt::SortOrder order)
{
    header()->setSortIndicator(column, order);
    m_results->sort(column, order);
}

QList<int> SearchResultList::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}
