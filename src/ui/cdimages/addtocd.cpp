/*
 * Appends tracks to a CD image from one of three panes and reports the outcome. AddToCD maps the
 * source name to a gathering lambda and hands it, with the target image, to AppendToImage. It then
 * shows the refusal message when tracks were refused, and opens the CD-full window on the target
 * image when the image has run past capacity. fromTree reads the main window's category tree, and
 * fromSearch reads the search window's selection.
 */
#include "ui/cdimages/addtocd.h"

#include "audio/imageappend.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/imagekeys.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/librarydb.h"
#include "library/textcollation.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdfullwindow.h"
#include "ui/core/itemkeys.h"
#include "ui/core/modalwindow.h"
#include "ui/library/searchwindow.h"
#include "ui/mainwindow/mainwindow.h"

#include <QTreeWidget>

namespace {

// A category in title order, each file checked; an archived image in track
// order without checks; a root node gives nothing.
TrackCandidates fromTree()
{
    TrackCandidates candidates;
    frmMain *main = MainWindow();
    const QTreeWidgetItem *node = main ? main->treKategorie->currentItem() : nullptr;
    // No main window, no current node, or a top-level node gives empty candidates with their
    // default checked setting.
    if (!node || !node->parent())
        return candidates;
    const QString key = ItemKey(node);
    const qint32 nr = CDKeyNumber(key);
    // Nodes under the node keyed by text 7002 are archived images, and their tracks come
    // unchecked. Only a "CD:" key yields tracks there; any other key under that parent gives none.
    if (ItemKey(node->parent()) == LoadText(7002)) {
        candidates.checked = false;
        if (key.startsWith(QLatin1String("CD:"))) {
            CDImagesDb::visitTracks(nr, [&candidates](const CDTrackRow &row) {
                candidates.tracks.append({row.file.Nr, row.file.Time, row.file.Path});
            });
        }
        return candidates;
    }
    // Only category nodes keyed "Nr:" reach the query. Nr after Title keeps files with equal
    // titles in a fixed order.
    if (!key.startsWith(QLatin1String("Nr:")))
        return candidates;
    LibraryDb::visitCategoryFiles(nr,
                                  QStringLiteral(" ORDER BY Title COLLATE %1, Nr").arg(QLatin1String(LibraryCollation)),
                                  [&candidates](const FileRow &row) {
                                      candidates.tracks.append({row.Nr, row.Time, row.Path});
                                  });
    return candidates;
}

TrackCandidates fromSearch()
{
    TrackCandidates candidates;
    // Search rows carry no path, so each candidate's path stays empty.
    for (const FileRow &file : SearchSelectionFiles())
        candidates.tracks.append({file.Nr, file.Time, QString()});
    return candidates;
}

} // namespace

void ShowTracksRefused()
{
    MessageBox(TracksRefusedText(), MsgButtons::Ok, MsgIcon::Information, LoadText(1001));
}

qint32 AddToCD(const QString &source, const QString &targetKey)
{
    const qint32 target = CDKeyNumber(targetKey);
    // A source name other than the three listed gives empty candidates, so nothing is added.
    const ImageAppendResult result = AppendToImage(target, targetKey, [&source] {
        if (source == QLatin1String("treKategorie"))
            return fromTree();
        if (source == QLatin1String("lstFiles"))
            return SelectedFileListTracks();
        if (source == QLatin1String("lstSearch"))
            return fromSearch();
        return TrackCandidates();
    });
    if (result.refused)
        ShowTracksRefused();
    // The user trims the target image in this modal window. The added count is returned whatever
    // happens there.
    if (result.overCapacity) {
        frmCDVoll window(target, MainWindow());
        ShowModal(&window);
    }
    return result.added;
}
