/*
 * Orders rows by the tree's sort column. A row with a value in SortValueRole compares as a 64-bit
 * integer; otherwise the UTF-8 texts are compared with CompareLibraryText.
 */
#include "ui/library/valuesortitem.h"

#include "library/textcollation.h"

#include <QTreeWidget>

bool ValueSortItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant mine = data(column, SortValueRole);
    // Only this row's role is checked; an other row without the role converts to 0.
    if (mine.isValid())
        return mine.toLongLong() < other.data(column, SortValueRole).toLongLong();
    const QByteArray left = text(column).toUtf8();
    const QByteArray right = other.text(column).toUtf8();
    return CompareLibraryText(left.constData(), int(left.size()), right.constData(), int(right.size())) < 0;
}
