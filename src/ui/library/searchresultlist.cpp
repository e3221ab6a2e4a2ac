#include "ui/library/searchresultlist.h"

#include <QHeaderView>
#include <QMimeData>

SearchResultList::SearchResultList(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lstSearch"));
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
    sortItems(column, order);
}

QStringList SearchResultList::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *SearchResultList::mimeData(const QList<QTreeWidgetItem *> &) const
{
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("lstSearch"));
    return mime;
}
