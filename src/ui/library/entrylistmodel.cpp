/*
 * Presents a hit collection's sounds and links as table rows without copying them. show() fills
 * m_rows with indexes into the collection: sound indexes come first, and link indexes follow,
 * offset by the sound count. sound() and link() turn a row back into an entry by that split.
 * showCategory() and showImage() choose which indexes enter, while clear() drops the collection
 * but keeps the view and mode. Texts depend on the entry's kind, files on unreachable volumes are
 * greyed, and one row at a time can be renamed through allowRename() and setData(), which reports
 * the edit by renamed().
 */
#include "ui/library/entrylistmodel.h"

#include "core/texts.h"
#include "library/librarydates.h"
#include "library/sizetext.h"
#include "library/unreachablefiles.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"

#include <QGuiApplication>
#include <QPalette>
#include <numeric>

namespace {

// View 0 passes every sound, 1 only MP3 sounds and 2 only the others; view 3 passes none here,
// because show() fills the links view separately.
bool viewShows(int view, const HitSound &sound)
{
    return view == 0 || (view == 1 && sound.TypeMP3()) || (view == 2 && !sound.TypeMP3());
}

} // namespace

EntryListModel::EntryListModel(QObject *parent)
    : MarkedRowsModel(parent)
    , m_sizes(MegabytesLocale())
    , m_mp3(ListIcon(QStringLiteral("mp3")))
    , m_wav(ListIcon(QStringLiteral("wav")))
    , m_link(ListIcon(QStringLiteral("link")))
{
}

EntryListModel::~EntryListModel() = default;

void EntryListModel::showCategory(const HitCollectionPtr &hits, int view)
{
    show(hits, view, false);
}

void EntryListModel::showImage(const HitCollectionPtr &hits)
{
    // A CD image always uses view 0, and because image is set, show() takes it through the
    // filtering branch, which lists only its sounds and never its links.
    show(hits, 0, true);
}

void EntryListModel::clear()
{
    // The current view and mode stay, so header texts stay as they were; with no collection the
    // model has no rows.
    show(nullptr, m_view, m_image);
}

void EntryListModel::show(const HitCollectionPtr &hits, int view, bool image)
{
    beginResetModel();
    m_hits = hits;
    m_view = view;
    m_image = image;
    // The row list is replaced as a whole, so the rename row and the marks are dropped: their row
    // numbers no longer name the same entries.
    m_renameRow = -1;
    forgetMarks();
    m_rows.clear();
    // Volumes are read once per fill, as the entries are.
    m_unavailable = image ? nullptr : std::make_unique<UnavailableFiles>();
    if (hits) {
        const QList<HitSoundPtr> &sounds = hits->EnumSounds();
        const qint32 soundCount = qint32(sounds.size());
        // All entries: row i holds index i. For example, 3 sounds and 2 links give 0, 1, 2, 3, 4,
        // where 3 and 4 are the links.
        if (view == 0 && !image) {
            m_rows.resize(size_t(soundCount + hits->CountLinks()));
            std::iota(m_rows.begin(), m_rows.end(), 0);
        } else if (view != 3) {
            m_rows.reserve(size_t(soundCount));
            for (qint32 i = 0; i < soundCount; ++i) {
                if (viewShows(view, *sounds.at(i)))
                    m_rows.push_back(i);
            }
        } else {
            // The links view: 2 links after 3 sounds give indexes 3 and 4, which link() turns into
            // 0 and 1 by subtracting the sound count.
            m_rows.resize(size_t(hits->CountLinks()));
            std::iota(m_rows.begin(), m_rows.end(), soundCount);
        }
    }
    endResetModel();
}

const HitSound *EntryListModel::sound(int row) const
{
    // Null for no collection, for a row out of range, and for a row whose index lies past the
    // sounds, that is, a link.
    if (!m_hits || row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    const QList<HitSoundPtr> &sounds = m_hits->EnumSounds();
    const qint32 at = m_rows[size_t(row)];
    return at < sounds.size() ? sounds.at(at).get() : nullptr;
}

const HitLink *EntryListModel::link(int row) const
{
    if (!m_hits || row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    // A negative offset means the row holds a sound, so the check below yields null.
    const qint32 at = m_rows[size_t(row)] - qint32(m_hits->CountSounds());
    const QList<HitLinkPtr> &links = m_hits->EnumLinks();
    return at >= 0 && at < links.size() ? links.at(at).get() : nullptr;
}

HitEntry EntryListModel::entry(int row) const
{
    HitEntry entry;
    // The entry gets the collection's own pointer for the kind found; with neither found it stays
    // null.
    if (sound(row))
        entry.sound = m_hits->EnumSounds().at(m_rows[size_t(row)]);
    else if (link(row))
        entry.link = m_hits->EnumLinks().at(m_rows[size_t(row)] - qint32(m_hits->CountSounds()));
    return entry;
}

QString EntryListModel::key(int row) const
{
    if (const HitSound *found = sound(row))
        return found->GetKey();
    if (const HitLink *found = link(row))
        return found->GetKey();
    return QString();
}

int EntryListModel::rowOf(const HitEntry &wanted) const
{
    for (int row = 0, n = rowCount(); row < n; ++row) {
        // Entries are compared by object identity, so only the very object shown matches, not an
        // equal one.
        if ((wanted.sound && sound(row) == wanted.sound.get()) || (wanted.link && link(row) == wanted.link.get()))
            return row;
    }
    return -1;
}

QList<int> EntryListModel::rowsOfKey(const QString &wanted) const
{
    QList<int> rows;
    if (!m_hits)
        return rows;
    // Keys are unique in a category; an image may hold a file twice.
    const HitEntry found = m_hits->item(wanted);
    if (found.isNull())
        return rows;
    // Every row showing the found object is collected. A key not in the collection gives an empty
    // list.
    for (int row = 0, n = rowCount(); row < n; ++row) {
        const bool same = found.sound ? sound(row) == found.sound.get() : link(row) == found.link.get();
        if (same)
            rows.append(row);
    }
    return rows;
}

QString EntryListModel::ownImage(int row) const
{
    // The image key follows the kind: mp3 or wav for sounds, link for links, empty for a row with
    // no entry.
    if (const HitSound *found = sound(row))
        return found->TypeMP3() ? QStringLiteral("mp3") : QStringLiteral("wav");
    return link(row) ? QStringLiteral("link") : QString();
}

void EntryListModel::allowRename(int row)
{
    // Only one row can be editable at a time, and -1 allows none; flags() and setData() both check
    // this row.
    m_renameRow = row;
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EntryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool EntryListModel::unavailable(const HitSound &sound) const
{
    // False when no check was made for this fill, as for CD images.
    return m_unavailable && m_unavailable->unavailable(sound.path());
}

QVariant EntryListModel::soundText(const HitSound &sound, int column) const
{
    switch (column) {
    case 0:
        return sound.Title();
    case 1:
        return sound.GetTimeString();
    case 2:
        return MegabytesText(sound.Size(), m_sizes);
    case 3:
        return sound.Interpret();
    default:
        return QVariant();
    }
}

QVariant EntryListModel::linkText(const HitLink &link, int column) const
{
    switch (column) {
    case 0:
        return link.Title();
    case 1:
        return link.URL();
    case 2:
        // Links show their last access date in the size column.
        return ShortDateText(link.LastAccess());
    default:
        return QString();
    }
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const int row = index.row();
    const HitSound *file = sound(row);
    const HitLink *web = file ? nullptr : link(row);
    // A row whose index resolves to neither a sound nor a link gives nothing for any role.
    if (!file && !web)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return file ? soundText(*file, index.column()) : linkText(*web, index.column());
    case Qt::ForegroundRole:
        // Unreachable files take the palette's disabled text colour; their tooltip, a loaded text,
        // appears only in the title column.
        if (file && unavailable(*file))
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return QVariant();
    case Qt::ToolTipRole:
        if (index.column() == 0 && file && unavailable(*file))
            return LoadText(8023);
        return QVariant();
    default:
        break;
    }
    // Key, image and icon roles are served only by column 0.
    if (index.column() != 0)
        return QVariant();
    switch (role) {
    case ItemKeyRole:
        return key(row);
    case ItemImageRole:
    case Qt::DecorationRole:
        // The icon for the entry's kind is handed to the base's imageData() together with the
        // row's key.
        return imageData(row, key(row), role, web ? m_link : file->TypeMP3() ? m_mp3 : m_wav);
    default:
        return QVariant();
    }
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const qint16 FileHeaders[ColumnCount] = {4069, 4070, 5373, 5078};
    static const qint16 LinkHeaders[ColumnCount] = {4071, 4040, 4072, 5078};
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    // Header texts are loaded by number; the link headers replace the file headers only in the
    // links view.
    return LoadText(showsLinks() ? LinkHeaders[section] : FileHeaders[section]);
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the title cell of the row allowed by allowRename() becomes editable.
    if (index.isValid() && index.column() == 0 && index.row() == m_renameRow)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool EntryListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || index.row() != m_renameRow)
        return false;
    // The permission ends with the first commit, so a second commit on the same row is refused.
    m_renameRow = -1;
    // The old title is read before anything changes. An unchanged text emits nothing, yet the edit
    // still counts as handled; nothing is stored here either way.
    const QString oldTitle = data(index).toString();
    if (value.toString() != oldTitle)
        Q_EMIT renamed(index.row(), oldTitle, value.toString());
    return true;
}
