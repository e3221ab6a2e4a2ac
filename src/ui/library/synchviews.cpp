/*
 * Connects the library's file check and missing-file lookup to the window. SynchDatabase feeds
 * SynchLibrary's progress values into an optional bar. FollowMissingFiles connects to
 * missingFileChecked only on its first call, and each lookup then reloads the file list, the CD
 * pane and the hit collection.
 */
#include "ui/library/synchviews.h"

#include "library/libraryservice.h"
#include "library/synchdatabase.h"
#include "ui/cdimages/cdpanelists.h"
#include "ui/core/eventwait.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QCoreApplication>
#include <QProgressBar>

void SynchDatabase(QProgressBar *progress)
{
    WaitSeconds(1);
    const bool removed = SynchLibrary([progress](int value) {
        // A null bar only skips the display; the check itself still runs.
        if (!progress)
            return;
        progress->setValue(value);
        progress->repaint();
    });
    // Pending events are processed only when the check removed files.
    if (removed)
        QCoreApplication::processEvents();
}

void FollowMissingFiles()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    QObject::connect(&libraryService(), &LibraryService::missingFileChecked, [](bool removed) {
        if (removed)
            QCoreApplication::processEvents();
        ShowCDInFileList();
        FillCDList(MainWindow() ? MainWindow()->lstBrenner : nullptr);
        LoadHitCollection();
    });
}
