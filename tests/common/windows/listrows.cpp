/*
 * Helpers over any QAbstractItemView. They read cell text and data through the view's model, find
 * and select rows by text, and click a row's check box at the place where the style draws it.
 */
#include "listrows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

QModelIndex cell(const QAbstractItemView *list, int row, int column)
{
    // Top-level index with no parent, so children in a tree are never reached.
    return list->model()->index(row, column);
}

} // namespace

int RowCount(const QAbstractItemView *list)
{
    return list->model()->rowCount();
}

QString RowText(const QAbstractItemView *list, int row, int column)
{
    return cell(list, row, column).data().toString();
}

QVariant RowData(const QAbstractItemView *list, int row, int role, int column)
{
    return cell(list, row, column).data(role);
}

int RowOf(const QAbstractItemView *list, const QString &text, int column)
{
    // The first match returns, so duplicate texts give the lowest row.
    for (int row = 0, n = RowCount(list); row < n; ++row) {
        if (RowText(list, row, column) == text)
            return row;
    }
    return -1;
}

QStringList ColumnTexts(const QAbstractItemView *list, int column)
{
    QStringList texts;
    for (int row = 0, n = RowCount(list); row < n; ++row)
        texts << RowText(list, row, column);
    return texts;
}

void SetRowSelected(QAbstractItemView *list, int row, bool selected)
{
    // The Rows flag spreads the change from the first cell over every column of the row.
    list->selectionModel()->select(cell(list, row, 0),
                                   (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                       | QItemSelectionModel::Rows);
}

bool RowSelected(const QAbstractItemView *list, int row)
{
    return list->selectionModel()->isRowSelected(row, QModelIndex());
}

QRect RowRect(const QAbstractItemView *list, int row, int column)
{
    return list->visualRect(cell(list, row, column));
}

void SelectRowsWithText(QAbstractItemView *list, const QStringList &texts, int column)
{
    // Clears first, then adds each matching row in turn, so the selection ends up as exactly those
    // rows.
    list->clearSelection();
    for (int row = 0, n = RowCount(list); row < n; ++row) {
        if (texts.contains(RowText(list, row, column)))
            SetRowSelected(list, row);
    }
}

void ClickRowCheckBox(QAbstractItemView *list, int row)
{
    // Clicks reach only a window on screen.
    if (!list->isVisible()) {
        list->window()->show();
        // A timeout only warns, and the click is still sent.
        if (!QTest::qWaitForWindowExposed(list->window()))
            qWarning("ClickRowCheckBox: the list's window is not exposed");
    }
    const QModelIndex index = cell(list, row, 0);
    // Scrolled into view first, so visualRect lies inside the viewport.
    list->scrollTo(index);
    // Rebuilds an option like the one the view paints with (check indicator, text and icon), so
    // the style works out the check box rectangle from the same inputs.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
        | QStyleOptionViewItem::HasDecoration;
    // The view's icon size is used, or the style's small icon size when the view sets none.
    option.decorationSize = list->iconSize().isValid() ? list->iconSize()
                                                       : QSize(list->style()->pixelMetric(QStyle::PM_SmallIconSize),
                                                               list->style()->pixelMetric(QStyle::PM_SmallIconSize));
    option.text = index.data().toString();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // visualRect is in viewport coordinates, so the click goes to the viewport at the box's
    // center.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}
