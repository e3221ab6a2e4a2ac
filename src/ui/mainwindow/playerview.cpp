// The main window's view of the player: the play time, the volume, the logo
// animation and the now-playing marks follow the player's signals.
#include "ui/mainwindow/mainwindow.h"

#include "audio/playback.h"
#include "audio/playerservice.h"
#include "cdimages/cdimagestate.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "ui/audio/nowplayingmarks.h"
#include "ui/audio/playlistwindow.h"
#include "ui/mainwindow/nowplaying.h"

#include <QLabel>
#include <QMovie>
#include <QTreeWidget>

// With no main window only the play list can answer, and it may be null. Otherwise a visible play
// list becomes the window's ActivePane, and a null ActivePane falls back to the file list.
QAbstractItemView *NowPlayingPane()
{
    frmMain *main = MainWindow();
    QTreeWidget *playList = VisiblePlayList();
    if (!main)
        return playList;
    if (playList)
        main->ActivePane = playList;
    else if (!main->ActivePane)
        main->ActivePane = main->lstFiles;
    return main->ActivePane;
}

void InstallPaneHooks()
{
    // The hook looks up the pane on every call, so it follows a play list that is opened or closed
    // later.
    playbackHooks().markListItem = [](const QString &key, const QString &image, bool scrollTo) {
        MarkListItem(NowPlayingPane(), key, image, scrollTo);
    };
}

void frmMain::connectPlayer()
{
    PlayerService *service = &playerService();
    // Only the program's main window shows the player.
    auto shown = [this] { return MainWindow() == this; };
    // Only an empty path clears the play time; the time for a new track arrives through
    // positionChanged.
    connect(service, &PlayerService::trackChanged, this, [this, shown](const QString &path) {
        if (shown() && path.isEmpty())
            lblPlaytime->clear();
    });
    connect(service, &PlayerService::positionChanged, this, [this, shown](qint32 position, qint32 length) {
        // Shows the position followed by the length in square brackets, both formatted by
        // MsToTimeString.
        if (shown())
            lblPlaytime->setText(MsToTimeString(position) + " [" + MsToTimeString(length) + "]");
    });
    connect(service, &PlayerService::volumeChanged, this, [this, shown](qint16 percent) {
        if (shown())
            lblVol->setText(QString::number(percent));
    });
    connect(service, &PlayerService::busyChanged, this, [this, shown](bool busy) {
        // The logo animation runs while the player reports busy. Without a movie nothing happens.
        if (!shown() || !LogoMovie)
            return;
        if (busy)
            LogoMovie->start();
        else
            LogoMovie->stop();
    });
    connect(service, &PlayerService::nowPlayingCleared, this, [this, shown] {
        // Marks are cleared only while the window is visible, in both the CD pane and the file
        // list. The file list is given null when the library has no collection.
        if (!shown() || !isVisible())
            return;
        ClearNowPlayingMarks(lstBrenner, cdImageState().CDTracks.get());
        ClearNowPlayingMarks(lstFiles, library().colHits ? &library().colHits->Sounds : nullptr);
    });
}
