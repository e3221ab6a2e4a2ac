/*
 * Keeps a table from row key to marking image on top of the subclass's own images, and tells
 * attached views which rows to redraw.
 */
#include "ui/core/markedrowsmodel.h"

#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"

void MarkedRowsModel::markKey(const QString &key, const QString &image)
{
    const QList<int> rows = rowsOfKey(key);
    // A key with no rows keeps whatever mark it had.
    if (rows.isEmpty())
        return;
    // A mark equal to the rows' own image is dropped rather than stored, so m_marks holds only
    // real overrides.
    if (image.isEmpty() || image == ownImage(rows.first()))
        m_marks.remove(key);
    else
        m_marks.insert(key, image);
    for (int row : rows)
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole, ItemImageRole});
}

void MarkedRowsModel::clearMarks(const QString &image)
{
    // The keys are copied first, because markKey removes entries from m_marks.
    const QStringList keys = m_marks.keys(image);
    for (const QString &key : keys)
        markKey(key, QString());
}

QVariant MarkedRowsModel::imageData(int row, const QString &key, int role, const QIcon &ownIcon) const
{
    const QString image = markOf(key);
    if (role == ItemImageRole)
        return image.isEmpty() ? ownImage(row) : image;
    return image.isEmpty() ? ownIcon : ListIcon(image);
}
