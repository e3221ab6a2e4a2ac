/*
 * A table model over a list of SearchHits, with one row per file in the columns of
 * frmSerch::Column. text() is the single formatter for the shown cells and for the sort keys of
 * text columns. Time, size, number and milliseconds columns sort on the raw values instead.
 * setHits replaces the rows by removing and inserting them. sort() reorders m_hits in place and
 * moves persistent indexes along, so the view's selection follows its rows.
 */
#include "ui/library/searchresultmodel.h"

#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/sizetext.h"
#include "library/textcollation.h"
#include "ui/core/listicons.h"
#include "ui/library/searchwindow.h"

#include <QMimeData>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The header texts by column; the file number's header is not translated.
const qint16 HeaderTexts[frmSerch::ColumnCount] = {4069, 4070, 5373, 5078, 0, 5371, 4070, 4100};

// These four columns are compared as numbers; every other column is compared by its library sort
// key.
bool numeric(int column)
{
    return column == frmSerch::TimeCol || column == frmSerch::SizeCol || column == frmSerch::NrCol
        || column == frmSerch::MsCol;
}

qint64 number(const FileRow &file, int column)
{
    // TimeCol and MsCol both fall to the default, so both sort on file.Time, even though TimeCol
    // shows formatted text.
    switch (column) {
    case frmSerch::SizeCol:
        return file.Size;
    case frmSerch::NrCol:
        return file.Nr;
    default:
        return file.Time;
    }
}

} // namespace

SearchResultModel::SearchResultModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_mp3(ListIcon(QStringLiteral("mp3")))
    , m_wav(ListIcon(QStringLiteral("wav")))
{
}

void SearchResultModel::setHits(QList<LibraryWindowsDb::SearchHit> hits)
{
    // Rows out and rows in rather than a reset, which would give the header
    // its default column widths again.
    if (!m_hits.isEmpty()) {
        // Skipped when empty, since a removal from 0 to -1 would be an invalid range.
        beginRemoveRows(QModelIndex(), 0, int(m_hits.size()) - 1);
        m_hits.clear();
        endRemoveRows();
    }
    if (!hits.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, int(hits.size()) - 1);
        // The list is moved in between the begin and end calls, so views see the new rows only
        // once they exist.
        m_hits = std::move(hits);
        endInsertRows();
    }
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children, and the same holds for columns.
    return parent.isValid() ? 0 : int(m_hits.size());
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : frmSerch::ColumnCount;
}

QString SearchResultModel::text(const LibraryWindowsDb::SearchHit &hit, int column) const
{
    const FileRow &file = hit.file;
    switch (column) {
    case frmSerch::TitleCol:
        return file.Title;
    case frmSerch::TimeCol:
        return MsToTimeString(file.Time);
    case frmSerch::SizeCol:
        return MegabytesText(file.Size);
    case frmSerch::InterpretCol:
        return file.Interpret;
    case frmSerch::NrCol:
        return QString::number(file.Nr);
    case frmSerch::PathCol:
        return file.Path;
    case frmSerch::MsCol:
        return QString::number(file.Time);
    case frmSerch::CategoryCol:
        return hit.categoryName;
    default:
        return QString();
    }
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    // Also catches a stale index whose row is past the current hits.
    if (!index.isValid() || index.row() >= m_hits.size())
        return QVariant();
    const LibraryWindowsDb::SearchHit &hit = m_hits.at(index.row());
    if (role == Qt::DisplayRole)
        return text(hit, index.column());
    if (role == Qt::DecorationRole && index.column() == frmSerch::TitleCol)
        return hit.file.TypeMP3 ? m_mp3 : m_wav;
    return QVariant();
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= frmSerch::ColumnCount)
        return QVariant();
    const qint16 number = HeaderTexts[section];
    // Section 4 holds 0, so its header is the literal text.
    return number ? LoadText(number) : QStringLiteral("Nr");
}

Qt::ItemFlags SearchResultModel::flags(const QModelIndex &index) const
{
    // Every valid cell is drag-enabled, so a view can start a drag from any of them.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

void SearchResultModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= frmSerch::ColumnCount)
        return;
    // Text keys are made once per row: comparing pair by pair would fold
    // each text again and again.
    std::vector<std::u32string> keys;
    // Keys are built only for text columns. Inside the comparator, an empty keys vector means a
    // numeric column. With no hits the comparator is never called.
    if (!numeric(column)) {
        keys.reserve(size_t(m_hits.size()));
        for (const LibraryWindowsDb::SearchHit &hit : m_hits)
            keys.push_back(LibrarySortKey(text(hit, column)));
    }
    const bool descending = order == Qt::DescendingOrder;
    std::vector<qsizetype> rows(size_t(m_hits.size()));
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    // This stable sort works on row numbers. Descending flips the comparison instead of reversing
    // the result, so ties keep their found order: times 3, 5, 3 sorted descending give rows 1, 0,
    // 2.
    std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) {
        if (keys.empty()) {
            const qint64 left = number(m_hits.at(a).file, column);
            const qint64 right = number(m_hits.at(b).file, column);
            return descending ? right < left : left < right;
        }
        const int compared = keys[size_t(a)].compare(keys[size_t(b)]);
        return descending ? compared > 0 : compared < 0;
    });
    // Announced before the persistent indexes are read and before m_hits changes.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<LibraryWindowsDb::SearchHit> sorted;
    sorted.reserve(m_hits.size());
    // newRow maps each old row to its new place. For rows [2, 0, 1], newRow[2] = 0, newRow[0] = 1
    // and newRow[1] = 2.
    std::vector<int> newRow(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        sorted.append(m_hits.at(rows[i]));
        newRow[size_t(rows[i])] = int(i);
    }
    m_hits = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRow[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QStringList SearchResultModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *SearchResultModel::mimeData(const QModelIndexList &) const
{
    auto *mime = new QMimeData;
    // The same text is sent whatever the rows. The receiver must read the selection itself, for
    // example through SearchSelectionFiles.
    mime->setText(QStringLiteral("lstSearch"));
    return mime;
}
