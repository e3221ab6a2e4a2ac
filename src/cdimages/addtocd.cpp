/*
 * Adds library files to a stored CD image, taking them from the widget named by source: the
 * category tree, the file list or the search result list. Each source gives file numbers in its
 * own order. Category, file-list and search picks are filtered through TracksSuitable, and the CD
 * image service appends the result. The image's total time is kept in the shared CD image state
 * before and after the append, and a window is shown when that total passes the CD's capacity.
 */
#include "cdimages/addtocd.h"

#include "cdimages/cdcombo.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/frmcdvoll.h"
#include "audio/preparation.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "core/windowroutines.h"
#include "library/hitcollection.h"
#include "library/itemkeys.h"
#include "library/librarystate.h"
#include "library/textcollation.h"
#include "mainwindow/frmmain.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

struct WorkEntry {
    qint32 fileNr = 0;
    qint32 time = 0;
    QString path; // as the library holds it; empty when the source did not read it
};
using WorkList = QList<WorkEntry>;

// The flags are read by index, one for each candidate in the same order. Candidates that pass keep
// their original order in work.
void keepSuitable(WorkList &candidates, WorkList &work)
{
    // A path the source already read saves a library query per file.
    QList<qint32> numbers;
    QStringList paths;
    for (const WorkEntry &entry : std::as_const(candidates)) {
        numbers.append(entry.fileNr);
        paths.append(entry.path);
    }
    const QList<bool> suitable = TracksSuitable(numbers, paths);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (suitable[i])
            work.append(candidates[i]);
    }
}

// A category in title order, each file checked; an archived image in track
// order without checks; a root node gives nothing.
WorkList fromTree()
{
    WorkList work;
    frmMain *main = MainWindow();
    const QTreeWidgetItem *node = main ? main->treKategorie->currentItem() : nullptr;
    // No current item, or a top-level one, gives an empty list.
    if (!node || !node->parent())
        return work;
    const QString key = ItemKey(node);
    const qint32 nr = CDKeyNumber(key);
    // Children of the node keyed by text 7002 are treated as image keys. Only a key starting with
    // CD: gives tracks; any other child there gives none.
    if (ItemKey(node->parent()) == LoadText(7002)) {
        if (key.startsWith(QLatin1String("CD:")))
            CDImagesDb::visitTracks(nr, [&work](const CDTrackRow &row) { work.append({row.file.Nr, row.file.Time, row.file.Path}); });
        return work;
    }
    if (!key.startsWith(QLatin1String("Nr:")))
        return work;
    WorkList candidates;
    // Files come in title order under the library's collation, and Nr breaks ties between equal
    // titles.
    LibraryDb::visitCategoryFiles(nr, QStringLiteral(" ORDER BY Title COLLATE %1, Nr").arg(QLatin1String(LibraryCollation)),
                                  [&candidates](const FileRow &row) { candidates.append({row.Nr, row.Time, row.Path}); });
    keepSuitable(candidates, work);
    return work;
}

WorkList fromFileList()
{
    WorkList candidates;
    // With no hit collection the list is empty. Only selected sounds count.
    if (const HitCollectionPtr hits = library().colHits) {
        for (const HitSoundPtr &sound : hits->EnumSounds()) {
            if (sound->Selected())
                candidates.append({sound->ID(), sound->Time(), sound->path()});
        }
    }
    WorkList work;
    keepSuitable(candidates, work);
    return work;
}

QTreeWidget *searchResultList()
{
    // Returns the first top-level window's tree widget named lstSearch, or null when no window has
    // one.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *list = window->findChild<QTreeWidget *>(QStringLiteral("lstSearch")))
            return list;
    }
    return nullptr;
}

// Sub-item 4 is the file number; the time is sub-item 8 when the row has
// it, else sub-item 6.
WorkList fromSearch()
{
    WorkList candidates;
    if (QTreeWidget *list = searchResultList()) {
        for (const QTreeWidgetItem *item : SelectedItems(list)) {
            bool ok = false;
            // Rows whose file column is not a number are skipped. Search rows carry no path.
            const qint32 fileNr = item->text(4).toInt(&ok);
            if (ok)
                candidates.append({fileNr, item->text(item->columnCount() >= 9 ? 8 : 6).toInt(), QString()});
        }
    }
    WorkList work;
    keepSuitable(candidates, work);
    return work;
}

} // namespace

void ShowTracksRefused()
{
    MessageBox(LoadText(8040) + QLatin1Char('\n') + LoadText(8041), MsgButtons::Ok, MsgIcon::Information, LoadText(1001));
}

// Returns how many tracks were added. TargetCDTotal is cleared first, so a missing image leaves 0.
// An unknown source name gives an empty list, which adds nothing and refuses nothing.
qint32 AddToCD(const QString &source, const QString &targetKey)
{
    CDImageState &state = cdImageState();
    state.TargetCDTotal = 0;
    const qint32 target = CDKeyNumber(targetKey);
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(target);
    if (!image) {
        WriteLog(QStringLiteral("AddToCD: no CD image ") + targetKey);
        return 0;
    }
    state.TargetCDTotal = image->Time;
    WorkList work;
    if (source == QLatin1String("treKategorie"))
        work = fromTree();
    else if (source == QLatin1String("lstFiles"))
        work = fromFileList();
    else if (source == QLatin1String("lstSearch"))
        work = fromSearch();
    QList<qint32> files;
    files.reserve(work.size());
    for (const WorkEntry &entry : std::as_const(work))
        files.append(entry.fileNr);
    const CdImageService::Appended appended = cdImageService().appendTracks(target, files);
    // The image is read again because appending recomputes its stored Time. If this read fails,
    // the earlier total stays.
    if (const std::optional<CDProfRow> stored = CDImagesDb::imageByNr(target))
        state.TargetCDTotal = stored->Time;
    WriteLog(QStringLiteral("AddToCD: ") + QString::number(appended.added) + QStringLiteral(" tracks to ")
             + targetKey + QStringLiteral(", total ") + QString::number(state.TargetCDTotal));
    if (appended.refused)
        ShowTracksRefused();
    // Over capacity, the image becomes the current CD in the state, and frmCDVoll is shown modally
    // before the count is returned.
    if (state.TargetCDTotal > CDCapacityMs) {
        state.currentCD = QStringLiteral("CD:") + QString::number(target);
        frmCDVoll window(target, MainWindow());
        ShowModal(&window);
    }
    return appended.added;
}
