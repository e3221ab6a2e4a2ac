/*
 * Table model that shows a shared HitSoundCollection as track rows without copying the tracks.
 * m_rows maps each view row to an index in the collection, so sort() only reorders that vector and
 * the collection keeps its load order. show() resets the mapping to collection order and drops
 * marks and the drop highlight; every row accessor goes through sound(), which returns null for
 * rows outside the mapping or the collection. Check marks live on the HitSound objects themselves
 * and are written by setData and setAllChecked.
 */
#include "ui/cdimages/cdtracklistmodel.h"

#include "core/texts.h"
#include "library/hitsound.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <numeric>

// The two type icons are loaded once here and picked per row in data().
CDTrackListModel::CDTrackListModel(qint16 titleText, QObject *parent)
    : MarkedRowsModel(parent)
    , m_titleText(titleText)
    , m_mp3(ListIcon(QStringLiteral("mp3")))
    , m_wav(ListIcon(QStringLiteral("wav")))
{
}

void CDTrackListModel::show(std::shared_ptr<HitSoundCollection> tracks)
{
    beginResetModel();
    m_tracks = std::move(tracks);
    // Marks are forgotten inside the reset so views see a single reset. The mapping becomes 0..n-1
    // through iota; a null collection gives no rows.
    forgetMarks();
    m_dropRow = -1;
    m_rows.resize(m_tracks ? size_t(m_tracks->Count()) : 0);
    std::iota(m_rows.begin(), m_rows.end(), 0);
    endResetModel();
}

void CDTrackListModel::clear()
{
    show(nullptr);
}

const HitSound *CDTrackListModel::sound(int row) const
{
    // Rows outside the mapping give null. The second check also covers a collection that shrank
    // after show(): with rows mapped to 0..4 but only three tracks left, rows 3 and 4 give null.
    if (!m_tracks || row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    const int at = m_rows[size_t(row)];
    return at < m_tracks->Count() ? m_tracks->NewEnum().at(at).get() : nullptr;
}

HitSoundPtr CDTrackListModel::track(int row) const
{
    return sound(row) ? m_tracks->NewEnum().at(m_rows[size_t(row)]) : nullptr;
}

CDTrackPlace CDTrackListModel::place(int row) const
{
    const HitSound *found = sound(row);
    // A row without a track yields a default-constructed place.
    return found ? CDTrackPlace{found->Position(), found->ID()} : CDTrackPlace{};
}

qint32 CDTrackListModel::totalMs() const
{
    qint32 total = 0;
    for (int row = 0, n = rowCount(); row < n; ++row) {
        if (const HitSound *found = sound(row))
            total += found->Time();
    }
    return total;
}

void CDTrackListModel::setAllChecked(bool checked)
{
    // Every track in the collection is set, even ones no row maps to. An empty model emits
    // nothing, which avoids asking for an index at row -1.
    if (!m_tracks || m_rows.empty())
        return;
    for (const HitSoundPtr &found : m_tracks->NewEnum())
        found->setChecked(checked);
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void CDTrackListModel::setDropRow(int row)
{
    // An unchanged row emits nothing; otherwise both the old and new row repaint their background,
    // and -1 or out-of-range rows are skipped.
    if (row == m_dropRow)
        return;
    const int previous = m_dropRow;
    m_dropRow = row;
    for (int changed : {previous, row}) {
        if (changed >= 0 && changed < rowCount())
            Q_EMIT dataChanged(index(changed, 0), index(changed, 0), {Qt::BackgroundRole});
    }
}

QList<int> CDTrackListModel::rowsOfKey(const QString &key) const
{
    QList<int> rows;
    // A linear scan; duplicate keys return every matching row.
    for (int row = 0, n = rowCount(); row < n; ++row) {
        const HitSound *found = sound(row);
        if (found && found->GetKey() == key)
            rows.append(row);
    }
    return rows;
}

QString CDTrackListModel::ownImage(int row) const
{
    const HitSound *found = sound(row);
    return !found ? QString() : found->TypeMP3() ? QStringLiteral("mp3") : QStringLiteral("wav");
}

int CDTrackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CDTrackListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CDTrackListModel::text(const HitSound &found, int column) const
{
    switch (column) {
    case 0:
        return found.GetPosString();
    case 1:
        return found.Title();
    case 2:
        return found.GetTimeString();
    case 3:
        return found.GetFileSizeString();
    case 4:
        return found.Interpret();
    case 5:
        return QString::number(found.GetCategory());
    default:
        return QString();
    }
}

QVariant CDTrackListModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and rows without a track answer no role at all.
    const HitSound *found = index.isValid() ? sound(index.row()) : nullptr;
    if (!found)
        return QVariant();
    if (role == Qt::DisplayRole)
        return text(*found, index.column());
    // The same tip is given for every column of every row.
    if (role == Qt::ToolTipRole)
        return m_rowTip.isEmpty() ? QVariant() : QVariant(m_rowTip);
    // Check state, background, key and image are answered only for column 0.
    if (index.column() != 0)
        return QVariant();
    switch (role) {
    case Qt::CheckStateRole:
        return found->Checked() ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // The drop row gets the palette highlight lightened to 160 percent; other rows keep the
        // default background.
        if (index.row() == m_dropRow)
            return QGuiApplication::palette().color(QPalette::Highlight).lighter(160);
        return QVariant();
    case ItemKeyRole:
        return found->GetKey();
    case ItemImageRole:
    case Qt::DecorationRole:
        return imageData(index.row(), found->GetKey(), role, found->TypeMP3() ? m_mp3 : m_wav);
    default:
        return QVariant();
    }
}

QVariant CDTrackListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return QStringLiteral("Nr.");
    case 1:
        return LoadText(m_titleText);
    case 2:
        return LoadText(4070);
    case 3:
        return LoadText(5373);
    case 4:
        return LoadText(5078);
    case 5:
        return LoadText(4100);
    default:
        return QVariant();
    }
}

Qt::ItemFlags CDTrackListModel::flags(const QModelIndex &index) const
{
    // Every valid cell can be dragged; only column 0 is checkable.
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid()) {
        flags |= Qt::ItemIsDragEnabled;
        if (index.column() == 0)
            flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool CDTrackListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only a check state on column 0 of an existing track is accepted; anything else returns
    // false.
    const HitSoundPtr found = index.isValid() && index.column() == 0 ? track(index.row()) : nullptr;
    if (!found || role != Qt::CheckStateRole)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // Setting the state it already has succeeds without signals, so checkToggled reports only real
    // changes.
    if (checked == found->Checked())
        return true;
    found->setChecked(checked);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT checkToggled(index.row(), checked);
    return true;
}

void CDTrackListModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column or fewer than two rows returns without any layout signals.
    if (column < 0 || column >= ColumnCount || m_rows.size() < 2)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes and the old mapping are kept so each index can follow its track to
    // its new row.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> previous = m_rows;
    // Two cells that both parse as integers compare as numbers; otherwise QString ordering
    // applies, so "9" sorts before "10" but "03:25" compares as text.
    const auto less = [this, column](int left, int right) {
        const QString a = text(*m_tracks->NewEnum().at(left), column);
        const QString b = text(*m_tracks->NewEnum().at(right), column);
        bool aNumber = false;
        bool bNumber = false;
        const qint64 x = a.toLongLong(&aNumber);
        const qint64 y = b.toLongLong(&bNumber);
        return aNumber && bNumber ? x < y : a < b;
    };
    // The stable sort keeps tied rows in their previous order; descending swaps the arguments so
    // ties stay in order there too.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [&less](int left, int right) { return less(right, left); });
    QModelIndexList after;
    for (const QModelIndex &old : before) {
        // Looks up where the track formerly at the old row now sits in m_rows; each collection
        // index appears once in the mapping.
        const int at = int(std::find(m_rows.begin(), m_rows.end(), previous[size_t(old.row())]) - m_rows.begin());
        after.append(index(at, old.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
