/*
 * Search result list: a QTreeView with its own FileRowsModel, built from eight field and header
 * pairs. Rows can be selected in ranges and dragged out as copies, but nothing can be dropped on
 * the list. Clicking a header does not sort by itself. frmSerch handles the click and calls
 * sortByColumn, which moves the header's indicator and sorts the model together.
 */
#include "ui/library/searchresultlist.h"

#include "core/texts.h"
#include "ui/library/filerowsmodel.h"

#include <QHeaderView>

SearchResultList::SearchResultList(QWidget *parent)
    : QTreeView(parent)
    // The columns of frmSerch::Column.
    , m_results(new FileRowsModel({{FileField::Title, LoadText(4069)},
                                   {FileField::Time, LoadText(4070)},
                                   {FileField::Size, LoadText(5373)},
                                   {FileField::Interpret, LoadText(5078)},
                                   {FileField::Nr, QStringLiteral("Nr")},
                                   {FileField::Path, LoadText(5371)},
                                   {FileField::Ms, LoadText(4070)},
                                   {FileField::Category, LoadText(4100)}},
                                  QStringLiteral("lstSearch"), this))
{
    // The same name is given to the model, so the widget and its model carry one identifier.
    setObjectName(QStringLiteral("lstSearch"));
    setModel(m_results);
    setRootIsDecorated(false);
    // Uniform heights let the view size every row from one row instead of measuring each.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Sorting is not enabled on the view, so the indicator moves only through sortByColumn or
    // frmSerch.
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
}

void SearchResultList::sortByColumn(int column, Qt::SortOrder order)
{
    // The indicator is set before the model reorders, so both show the same column and order.
    header()->setSortIndicator(column, order);
    m_results->sort(column, order);
}
