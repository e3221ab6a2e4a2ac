/*
 * Opens sound files handed over from the desktop. Each path is checked on disk and added to the
 * library when it is not there yet. The first accepted file decides which category the main window
 * shows and which row starts playing. readableSoundFile tells the user about each rejected path,
 * and rowOfPath finds the first file among the file list's rows once LoadHitCollection has
 * refilled it.
 */
#include "ui/mainwindow/openfiles.h"

#include "burning/burnjob.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "ui/library/categorytree.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/playercontrols.h"

#include <QFileInfo>
#include <optional>

namespace {

// The current category while the files are added, and the one shown when no file was accepted.
constexpr qint32 FirstCategory = 1;

// True when the file can join the library; otherwise the user is told why.
bool readableSoundFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing path or a directory gets the not-found message, with the path set between two
    // texts. A file that is unreadable or not a sound gets a second message, titled with the path.
    if (!info.isFile()) {
        MessageBox(LoadText(4077) + path + LoadText(4078), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return false;
    }
    if (!info.isReadable() || !IsSoundFile(info.fileName())) {
        MessageBox(LoadText(5340), MsgButtons::Ok, MsgIcon::None, path);
        return false;
    }
    return true;
}

// Walks every row and compares the stored sound path exactly. Returns -1 when the file is not
// among the rows shown.
int rowOfPath(const FileListView &list, const QString &path)
{
    for (int row = 0; row < list.rowCount(); ++row) {
        const HitEntry entry = list.entries()->entry(row);
        if (entry.sound && entry.sound->path() == path)
            return row;
    }
    return -1;
}

} // namespace

void OpenFilesFromDesktop(frmMain &main, const QStringList &paths)
{
    WriteLog(QStringLiteral("open from the desktop: ") + QString::number(paths.size()) + QStringLiteral(" file(s)"));
    QString first;
    library().currentCategory = FirstCategory;
    for (const QString &path : paths) {
        if (!readableSoundFile(path))
            continue;
        // From here on the path is used in the library's form, so the first file and the row
        // search both compare this form.
        const QString stored = LibraryPath(path);
        // A file the library already has is not added again but can still be the first one. A file
        // that fails to be added is skipped.
        if (!IsInLibrary(stored) && !AddSoundFile(stored))
            continue;
        if (first.isEmpty())
            first = stored;
    }
    // The first file plays from its category: the first one, unless the
    // library kept it elsewhere already.
    const std::optional<LibraryDb::FileNaming> firstRow =
        first.isEmpty() ? std::nullopt : LibraryDb::fileNamingByPath(first);
    library().currentCategory = firstRow ? firstRow->category : FirstCategory;
    main.selectNodeByKey(CategoryNodeKey(library().currentCategory));
    // Refills the file list for the selected category before it is searched for the first file's
    // row.
    LoadHitCollection();
    // When nothing was accepted, or the library has no row for the first path, the tree shows the
    // first category and nothing plays.
    if (!firstRow)
        return;
    main.showNormal();
    main.raise();
    main.activateWindow();
    const int row = rowOfPath(*main.lstFiles, first);
    // While a burn job runs nothing plays, but the window has still been brought forward.
    if (row < 0 || BurnJobsRunning())
        return;
    main.lstFiles->selectRow(row);
    main.lstFiles->setFocus();
    // ActivePane decides the track source, so the file list must be it before the play command,
    // which then plays the selected row.
    main.ActivePane = main.lstFiles;
    mnuPStart_Click();
}
