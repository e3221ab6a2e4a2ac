/*
 * Holds search hits for table views, each with its file row and its category name, and shows the
 * fields the column list chooses. setRows() replaces all rows by a removal and an insertion.
 * sort() orders a list of row positions by a value per row, then rebuilds the rows and remaps
 * persistent indexes so that selections follow their rows. Dragging is enabled only when a drag
 * text is given, and every drag carries that text alone.
 */
#include "ui/library/filerowsmodel.h"

#include "core/timeroutines.h"
#include "library/sizetext.h"
#include "library/textcollation.h"
#include "ui/core/listicons.h"

#include <QMimeData>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

QString fieldText(const LibraryWindowsDb::SearchHit &row, FileField field)
{
    // The text a cell shows: Time as a time string, Ms as raw milliseconds, Size as megabytes.
    const FileRow &file = row.file;
    switch (field) {
    case FileField::Title:
        return file.Title;
    case FileField::Time:
        return MsToTimeString(file.Time);
    case FileField::Ms:
        return QString::number(file.Time);
    case FileField::Size:
        return MegabytesText(file.Size);
    case FileField::Interpret:
        return file.Interpret;
    case FileField::Nr:
        return QString::number(file.Nr);
    case FileField::Path:
        return file.Path;
    case FileField::Category:
        return row.categoryName;
    }
    return QString();
}

// The value a numeric field sorts by; texts sort by their collation keys.
bool sortsAsNumber(FileField field)
{
    return field == FileField::Time || field == FileField::Ms || field == FileField::Size || field == FileField::Nr;
}

qint64 fieldNumber(const FileRow &file, FileField field)
{
    switch (field) {
    case FileField::Size:
        return file.Size;
    case FileField::Nr:
        return file.Nr;
    default:
        // Time and Ms both sort by the millisecond value, which this default branch returns.
        return file.Time;
    }
}

} // namespace

FileRowsModel::FileRowsModel(QList<Column> columns, const QString &dragText, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_dragText(dragText)
    , m_mp3(ListIcon(QStringLiteral("mp3")))
    , m_wav(ListIcon(QStringLiteral("wav")))
{
}

void FileRowsModel::setRows(QList<LibraryWindowsDb::SearchHit> rows)
{
    // Rows out and rows in rather than a reset, which would give the header
    // its default column widths again.
    if (!m_rows.isEmpty()) {
        // Removal and insertion are announced only for non-empty lists, since an empty range would
        // run from 0 to -1.
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
}

int FileRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FileRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant FileRowsModel::data(const QModelIndex &index, int role) const
{
    // Cells outside the rows or columns give nothing.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return QVariant();
    const LibraryWindowsDb::SearchHit &row = m_rows.at(index.row());
    const FileField field = m_columns.at(index.column()).field;
    if (role == Qt::DisplayRole)
        return fieldText(row, field);
    // Only a Title column carries the kind's icon, MP3 or WAV by the row's flag.
    if (role == Qt::DecorationRole && field == FileField::Title)
        return row.file.TypeMP3 ? m_mp3 : m_wav;
    return QVariant();
}

QVariant FileRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QVariant();
    return m_columns.at(section).header;
}

Qt::ItemFlags FileRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without a drag text, rows can be selected but not dragged.
    return m_dragText.isEmpty() ? flags : flags | Qt::ItemIsDragEnabled;
}

void FileRowsModel::sort(int column, Qt::SortOrder order)
{
    // An unknown column leaves the order as it is.
    if (column < 0 || column >= m_columns.size())
        return;
    const FileField field = m_columns.at(column).field;
    // Text keys are made once per row: comparing pair by pair would fold
    // each text again and again.
    std::vector<std::string> keys;
    // For numeric fields the keys stay empty, and the comparator takes that as the sign to compare
    // numbers.
    if (!sortsAsNumber(field)) {
        keys.reserve(size_t(m_rows.size()));
        for (const LibraryWindowsDb::SearchHit &row : m_rows)
            keys.push_back(LibrarySortKey(fieldText(row, field)));
    }
    const bool descending = order == Qt::DescendingOrder;
    std::vector<qsizetype> rowOrder(size_t(m_rows.size()));
    std::iota(rowOrder.begin(), rowOrder.end(), qsizetype(0));
    // A strict comparator under stable_sort keeps equal values in their earlier order in both
    // directions.
    std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](qsizetype a, qsizetype b) {
        if (keys.empty()) {
            const qint64 left = fieldNumber(m_rows.at(a).file, field);
            const qint64 right = fieldNumber(m_rows.at(b).file, field);
            return descending ? right < left : left < right;
        }
        const int compared = keys[size_t(a)].compare(keys[size_t(b)]);
        return descending ? compared > 0 : compared < 0;
    });
    // Views are told before the rows move, and the persistent indexes are saved so they can be
    // remapped afterwards.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<LibraryWindowsDb::SearchHit> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRow(rowOrder.size());
    // newRow maps each old row to its new place. Rows B, A, C sorted ascending give rowOrder 1, 0,
    // 2, and newRow becomes 1, 0, 2: B moves from 0 to 1, and A from 1 to 0.
    for (size_t i = 0; i < rowOrder.size(); ++i) {
        sorted.append(m_rows.at(rowOrder[i]));
        newRow[size_t(rowOrder[i])] = int(i);
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRow[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QStringList FileRowsModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *FileRowsModel::mimeData(const QModelIndexList &) const
{
    // The indexes are ignored: every drag carries only the drag text as plain text, and the caller
    // owns the returned object.
    auto *mime = new QMimeData;
    mime->setText(m_dragText);
    return mime;
}
