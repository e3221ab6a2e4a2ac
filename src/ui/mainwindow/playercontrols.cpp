/*
 * Implements the player's toolbar buttons and Lector menu commands, and keeps their enabled and
 * pressed states in step with the player. Each command picks its source with trackSource: the
 * visible play list, else the CD pane when it was the active pane, else the library's file list.
 * Play, stop and to-the-start each increment a shared command counter, so a command that waited on
 * a stop gives way to a newer one. UpdatePlayControls reads a cached count of the file list's
 * selected sounds, which the connected model and selection signals mark stale.
 */
#include "ui/mainwindow/playercontrols.h"

#include "audio/playback.h"
#include "audio/volume.h"
#include "burning/burncd.h"
#include "cdimages/cdimagestate.h"
#include "core/debuglog.h"
#include "core/soundkinds.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "ui/audio/playlistwindow.h"
#include "ui/burning/burncommand.h"
#include "ui/core/eventwait.h"
#include "ui/core/viewselection.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/cdpane.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/testmode.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The sounds the file list's selection would play, counted again only after
// the selection or the list changed (the timer asks four times a second).
struct FileListCount {
    // Starts stale so that the first request counts.
    bool dirty = true;
    // Capped at 32767 so that it fits a qint16.
    qint16 sounds = 0;
};
FileListCount g_fileListCount;

enum class Source { PlayList, CDPane, Library };

// A visible play list wins whatever ActivePane is. Any pane other than lstBrenner, null included,
// means the library.
Source trackSource(const frmMain &main)
{
    if (VisiblePlayList())
        return Source::PlayList;
    return main.ActivePane == main.lstBrenner ? Source::CDPane : Source::Library;
}

// Can be null, so every caller checks it before use.
std::shared_ptr<HitSoundCollection> cdTracks()
{
    return cdImageState().CDTracks;
}

// Returns the cache while it is clean. Otherwise it counts the selected entries whose sound path
// IsSoundFile accepts (for example, three selected rows with one non-sound path give 2) and stores
// that count as clean.
qint16 countFileListSounds(const FileListView *list)
{
    if (!g_fileListCount.dirty)
        return g_fileListCount.sounds;
    qint16 count = 0;
    for (const HitEntry &entry : list->selectedEntries()) {
        if (entry.sound && IsSoundFile(entry.sound->path()))
            count = qint16(qMin(count + 1, 32767));
    }
    g_fileListCount = {false, count};
    return count;
}

// Plays the track source's selection; the collection is brought in step
// with its list right before, so the row just clicked is the one played.
void playSource(frmMain &main, bool selectAllWhenNone)
{
    switch (trackSource(main)) {
    case Source::PlayList: {
        QTreeWidget *list = VisiblePlayList();
        const std::shared_ptr<HitSoundCollection> tracks = player().PlayListTracks;
        if (!list || !tracks)
            return;
        // mnuPStart passes true, so pressing play with nothing selected plays the whole play list.
        // mnuPFirst passes false.
        if (selectAllWhenNone && list->selectedItems().isEmpty() && list->topLevelItemCount() > 0)
            list->selectAll();
        tracks->SynchronizeSelection(ViewSelection(list));
        tracks->Play();
        return;
    }
    case Source::CDPane:
        if (const std::shared_ptr<HitSoundCollection> tracks = cdTracks()) {
            tracks->SynchronizeSelection(ViewSelection(main.lstBrenner));
            tracks->Play();
        }
        return;
    case Source::Library:
        if (const HitCollectionPtr hits = library().colHits) {
            hits->SynchronizeSelection(ViewSelection(main.lstFiles));
            hits->Play();
        }
        return;
    }
}

// Play, to-the-start and stop commands so far: a command that waited
// starts nothing when a newer one came meanwhile.
quint64 g_playCommands = 0;

// Stops every collection, not only the current source, and then the player itself.
void stopCollections(bool dontWait)
{
    if (const std::shared_ptr<HitSoundCollection> tracks = player().PlayListTracks)
        tracks->StopPlaying(dontWait);
    if (const HitCollectionPtr hits = library().colHits)
        hits->StopPlaying(dontWait);
    if (const std::shared_ptr<HitSoundCollection> tracks = cdTracks())
        tracks->StopPlaying(dontWait);
    sndStop(dontWait);
}

// The stop command's work: resume when paused, clear the requests, stop.
void stopAll(bool dontWait)
{
    // The same sndPause call that mnuPPause uses to hold is used here to resume.
    if (player().Paused)
        sndPause();
    // Back to defaults, so a pending next-track or loop request does not outlive the stop.
    playerRequests() = PlayerRequests();
    stopCollections(dontWait);
}

// Toolbar buttons that show a pressed picture while held.
bool hasPressedPicture(int index)
{
    // Indices 0-9, 11, 14-18 and 23-25. Play and pause (12, 13) and the shuffle and endless
    // toggles (20, 21) are not in the set.
    return (index >= 0 && index <= 9) || index == 11 || (index >= 14 && index <= 18) || (index >= 23 && index <= 25);
}

bool hasReleasedPicture(int index)
{
    // A wider set: 0-11 and 14-25, so only 12 and 13 keep their picture at release. The toggles 20
    // and 21 return to normal here, and their click, which Qt emits after this filter has seen the
    // release, sets them again.
    return (index >= 0 && index <= 11) || (index >= 14 && index <= 25);
}

// Keeps the menu check, the button's checked state and its picture in agreement. button is an
// index into Btn.
void setToggle(QAction *item, int button, bool on)
{
    frmMain *main = MainWindow();
    item->setChecked(on);
    main->Btn[size_t(button)]->setChecked(on);
    main->SetButtonState(button, on ? ButtonPressed : ButtonNormal);
}

// The item is enabled exactly as SetButtonState reports for the button, so the menu follows the
// toolbar.
void setItem(QAction *item, int button, int state)
{
    item->setEnabled(MainWindow()->SetButtonState(button, state));
}

// Mouse down and up on the picture buttons.
class ButtonPresses : public QObject {
public:
    using QObject::QObject;
    std::array<QToolButton *, 26> buttons{};

protected:
    // Runs the down or up handler for whichever watched button got the press or release. Returning
    // false lets the button handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        for (int i = 0; i < int(buttons.size()); ++i) {
            if (buttons[size_t(i)] == watched) {
                type == QEvent::MouseButtonPress ? Btn_MouseDown(i) : Btn_MouseUp(i);
                break;
            }
        }
        return false;
    }
};

} // namespace

// One instance shared by the whole run, created on the first call.
PlayerRequests &playerRequests()
{
    static PlayerRequests requests;
    return requests;
}

void Btn_Click(int index)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // The main timer is held while the command runs. It restarts below only if the same window
    // still exists.
    main->MainTimer->stop();
    main->WaitTimer();
    switch (index) {
    case 0:
        main->mnuSuch_Click();
        break;
    case 1:
        main->mnuAkt_Click();
        break;
    case 2:
        main->mnuImport_Click();
        break;
    case 3:
        main->mnuExport_Click();
        break;
    case 5:
        NewCDImage();
        break;
    case 6:
        CD_Speichern(QString());
        break;
    case 7:
        CD_Loeschen();
        break;
    case 8:
        burnCD();
        break;
    case 9: {
        // Below the button, whether it was clicked or pressed with Space.
        QToolButton *button = main->Btn[9];
        main->Menus.mnuTextExp->popup(button->mapToGlobal(QPoint(0, button->height())));
        break;
    }
    case 10:
        mnuTestMode_Click();
        break;
    case 12:
        WriteLog(QStringLiteral("Play Button Clicked"));
        mnuPStart_Click();
        break;
    case 13:
        WriteLog(QStringLiteral("Pause Button Clicked"));
        mnuPPause_Click();
        break;
    case 14:
        WriteLog(QStringLiteral("Stop Button Clicked"));
        mnuPStop_Click();
        break;
    case 15:
        WriteLog(QStringLiteral("Next Button Clicked"));
        mnuPNext_Click();
        break;
    case 16:
        WriteLog(QStringLiteral("Fwd Button Clicked"));
        mnuPVor_Click();
        break;
    case 17:
        WriteLog(QStringLiteral("Back Button Clicked"));
        mnuPBack_Click();
        break;
    case 18:
        WriteLog(QStringLiteral("First Button Clicked"));
        mnuPFirst_Click();
        break;
    case 20:
        WriteLog(QStringLiteral("Shuffle Button Clicked"));
        mnuPShuffle_Click();
        break;
    case 21:
        WriteLog(QStringLiteral("Endless Button Clicked"));
        mnuPEndlos_Click();
        break;
    case 23:
        WriteLog(QStringLiteral("PlayList Button Clicked"));
        mnuPList_Click();
        break;
    case 24:
        WriteLog(QStringLiteral("Decrease Volume Button Clicked"));
        // UpdateVolumeButtons then disables whichever button sits at the end of the range, judged
        // from the volume label.
        VolumeDown();
        UpdateVolumeButtons();
        break;
    case 25:
        WriteLog(QStringLiteral("Increase Volume Button Clicked"));
        VolumeUp();
        UpdateVolumeButtons();
        break;
    // Indices with no case here, such as 4, 11, 19 and 22, do nothing but hold and restart the
    // timer.
    default:
        break;
    }
    // The window may have gone while the command waited.
    if (MainWindow() == main)
        main->MainTimer->start();
}

void Btn_MouseDown(int index)
{
    // The pressed picture appears only for buttons in hasPressedPicture, and only while they are
    // enabled, so a disabled button keeps its disabled picture.
    if (frmMain *main = MainWindow(); main && hasPressedPicture(index) && main->Btn[size_t(index)]->isEnabled())
        main->SetButtonState(index, ButtonPressed);
}

void Btn_MouseUp(int index)
{
    if (frmMain *main = MainWindow(); main && hasReleasedPicture(index) && main->Btn[size_t(index)]->isEnabled())
        main->SetButtonState(index, ButtonNormal);
}

void mnuPStart_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    WriteLog(QStringLiteral("Start Playmenu"));
    // While paused, play resumes the held track instead of starting again.
    if (player().Paused) {
        sndPause();
        return;
    }
    // The command takes its number before the stop, which may wait. Any later play, stop or
    // to-the-start command increments the counter past it.
    const quint64 command = ++g_playCommands;
    WriteLog(QStringLiteral("Stop Playmenu"));
    stopAll(false);
    // A command given while we waited for the stop has the last word.
    if (command != g_playCommands || MainWindow() != main)
        return;
    main->MainTimer->start();
    playSource(*main, true);
}

void mnuPPause_Click()
{
    WriteLog(QStringLiteral("Paused Playmenu"));
    // Nothing to hold while stopped: a pause then would hold the next track.
    if (IsPlayComplete())
        return;
    sndPause();
}

void StopEverything(bool dontWait)
{
    // Counting the stop as a command makes any play command still waiting on its own stop give up.
    ++g_playCommands;
    stopAll(dontWait);
}

void mnuPStop_Click()
{
    WriteLog(QStringLiteral("Stop Playmenu"));
    StopEverything(false);
}

void mnuPNext_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    WriteLog(QStringLiteral("PlayNext Playmenu"));
    // Next does nothing while stopped.
    if (IsPlayComplete())
        return;
    // The next track must not start paused.
    if (player().Paused)
        sndPause();
    // The request is set before the current track is stopped, so it is already pending when that
    // track ends.
    playerRequests().NextTrack = true;
    // Stops only the current track of the source that play would use.
    switch (trackSource(*main)) {
    case Source::PlayList:
        if (player().PlayListTracks)
            player().PlayListTracks->StopCurrent(false);
        break;
    case Source::CDPane:
        if (cdTracks())
            cdTracks()->StopCurrent(false);
        break;
    case Source::Library:
        if (library().colHits)
            library().colHits->StopCurrent(false);
        break;
    }
}

void mnuPVor_Click()
{
    WriteLog(QStringLiteral("Fwd Playmenu"));
    // Seeking forward or back is ignored while stopped.
    if (!IsPlayComplete())
        sndFwd();
}

void mnuPBack_Click()
{
    WriteLog(QStringLiteral("Back Playmenu"));
    if (!IsPlayComplete())
        sndRev();
}

void mnuPFirst_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    WriteLog(QStringLiteral("First Playmenu"));
    // To-the-start clears a pending next-track request, and its number cancels any play command
    // still waiting.
    playerRequests().NextTrack = false;
    const quint64 command = ++g_playCommands;
    // The running selection ends too, so only the new one plays on.
    if (player().Paused)
        sndPause();
    // Every collection stops, not only the source. After a 0.1 second wait the source plays only
    // if no newer command came and the window is the same one.
    stopCollections(false);
    WaitSeconds(0.1f);
    if (command == g_playCommands && MainWindow() == main)
        playSource(*main, false);
}

void mnuPShuffle_Click()
{
    WriteLog(QStringLiteral("Shuffle Playmenu"));
    // Toggles the flag and mirrors it on the menu check and button 20. UpdatePlayControls switches
    // it off again whenever fewer than two tracks are selectable.
    player().Shuffle = !player().Shuffle;
    if (frmMain *main = MainWindow())
        setToggle(main->Menus.mnuPShuffle, 20, player().Shuffle);
}

void mnuPEndlos_Click()
{
    // The same as shuffle but for button 21. UpdatePlayControls switches it off when no track is
    // selectable.
    player().Endless = !player().Endless;
    if (frmMain *main = MainWindow())
        setToggle(main->Menus.mnuPEndlos, 21, player().Endless);
}

void mnuPList_Click()
{
    WriteLog(QStringLiteral("PlayList Playmenu"));
    frmMain *main = MainWindow();
    // The play-list window opens only while stopped, and button 23 shows pressed as it opens.
    if (!main || !IsPlayComplete())
        return;
    main->SetButtonState(23, ButtonPressed);
    ShowPlayListWindow(main);
}

qint16 countTracksToPlay()
{
    frmMain *main = MainWindow();
    if (!main)
        return 0;
    switch (trackSource(*main)) {
    case Source::PlayList:
        // The play list counts all of its tracks, not its selection, capped to fit a qint16.
        return player().PlayListTracks ? qint16(qMin<qsizetype>(player().PlayListTracks->Count(), 32767)) : 0;
    case Source::CDPane: {
        const std::shared_ptr<HitSoundCollection> tracks = cdTracks();
        if (!tracks)
            return 0;
        // The CD tracks are synchronized with the list's selection on every call, so CountSelected
        // reflects the rows selected now.
        tracks->SynchronizeSelection(ViewSelection(main->lstBrenner));
        return qint16(qMin<qsizetype>(tracks->CountSelected(), 32767));
    }
    case Source::Library:
        break;
    }
    // The library collection is synchronized only while the cache is stale, the same condition
    // under which countFileListSounds counts again. A clean cache touches neither.
    if (const HitCollectionPtr hits = library().colHits; hits && g_fileListCount.dirty)
        hits->SynchronizeSelection(ViewSelection(main->lstFiles));
    return countFileListSounds(main->lstFiles);
}

void UpdatePlayControls()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // A null pane is taken to be the library's file list.
    if (!main->ActivePane)
        main->ActivePane = main->lstFiles;
    const MainMenus &m = main->Menus;
    // n drives the states below. With n = 1, rename, properties and start are enabled while next,
    // to-the-start and shuffle stay disabled. With n = 0, start and endless are disabled too while
    // stopped.
    const qint16 n = countTracksToPlay();
    const bool One = n == 1;
    const bool Many = n >= 2;
    m.mnuFileRen->setEnabled(One);
    m.mnuFileProp->setEnabled(One);

    const bool stopped = IsPlayComplete();
    const bool paused = player().Paused;
    const int manyState = Many ? ButtonNormal : ButtonDisabled;
    // Start shows pressed while playing. While stopped it is enabled only when there is at least
    // one track.
    setItem(m.mnuPStart, 12, stopped ? (n >= 1 ? ButtonNormal : ButtonDisabled) : ButtonPressed);
    // The play-pause key starts while stopped and holds or resumes otherwise.
    if (stopped)
        MoveMenuKey(m.mnuPStart, m.mnuPPause, PlayPauseKey);
    else
        MoveMenuKey(m.mnuPPause, m.mnuPStart, PlayPauseKey);
    // Pause is disabled while stopped and shows pressed while held.
    setItem(m.mnuPPause, 13, stopped ? ButtonDisabled : paused ? ButtonPressed : ButtonNormal);
    setItem(m.mnuPStop, 14, stopped ? ButtonDisabled : ButtonNormal);
    setItem(m.mnuPNext, 15, stopped ? ButtonDisabled : manyState);
    // Seeking needs playback that is running and not held.
    const int seekState = stopped || paused ? ButtonDisabled : ButtonNormal;
    setItem(m.mnuPVor, 16, seekState);
    setItem(m.mnuPBack, 17, seekState);
    setItem(m.mnuPFirst, 18, stopped ? ButtonDisabled : manyState);
    // The play-list button and menu item are available only while stopped, matching the check in
    // mnuPList_Click.
    main->SetButtonState(23, stopped ? ButtonNormal : ButtonDisabled);
    m.mnuPList->setEnabled(stopped);

    PlayerState &state = player();
    // Shuffle is switched off, not only disabled, when fewer than two tracks remain, so it is
    // still off when tracks come back.
    if (!Many)
        state.Shuffle = false;
    setItem(m.mnuPShuffle, 20, state.Shuffle ? ButtonPressed : manyState);
    m.mnuPShuffle->setChecked(state.Shuffle);
    main->Btn[20]->setChecked(state.Shuffle);
    // Endless is likewise switched off when no track remains.
    if (n < 1)
        state.Endless = false;
    setItem(m.mnuPEndlos, 21, state.Endless ? ButtonPressed : n >= 1 ? ButtonNormal : ButtonDisabled);
    m.mnuPEndlos->setChecked(state.Endless);
    main->Btn[21]->setChecked(state.Endless);
}

void UpdateVolumeButtons()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // Reads the label, not the player, and only the exact texts 0 and 100 count as the ends of the
    // range.
    const QString shown = main->lblVol->text();
    if (shown == QLatin1String("0")) {
        // Focus moves to the other button before this one is disabled, so the keyboard focus is
        // not left on a disabled button.
        main->Btn[25]->setFocus();
        main->SetButtonState(24, ButtonDisabled);
    } else {
        main->SetButtonState(24, ButtonNormal);
    }
    if (shown == QLatin1String("100")) {
        main->Btn[24]->setFocus();
        main->SetButtonState(25, ButtonDisabled);
    } else {
        main->SetButtonState(25, ButtonNormal);
    }
}

void ConnectPlayerControls(frmMain &main)
{
    // One filter, owned by the window, watches all 26 buttons. It keeps a copy of Btn taken now,
    // so the buttons must already exist.
    auto *presses = new ButtonPresses(&main);
    presses->buttons = main.Btn;
    for (int i = 0; i < int(main.Btn.size()); ++i) {
        QToolButton *button = main.Btn[size_t(i)];
        button->installEventFilter(presses);
        // Each click passes its own index, captured by value.
        QObject::connect(button, &QToolButton::clicked, &main, [i] { Btn_Click(i); });
    }
    const MainMenus &m = main.Menus;
    QObject::connect(m.mnuPStart, &QAction::triggered, &main, [] { mnuPStart_Click(); });
    QObject::connect(m.mnuPPause, &QAction::triggered, &main, [] { mnuPPause_Click(); });
    QObject::connect(m.mnuPStop, &QAction::triggered, &main, [] { mnuPStop_Click(); });
    QObject::connect(m.mnuPNext, &QAction::triggered, &main, [] { mnuPNext_Click(); });
    QObject::connect(m.mnuPVor, &QAction::triggered, &main, [] { mnuPVor_Click(); });
    QObject::connect(m.mnuPBack, &QAction::triggered, &main, [] { mnuPBack_Click(); });
    QObject::connect(m.mnuPFirst, &QAction::triggered, &main, [] { mnuPFirst_Click(); });
    QObject::connect(m.mnuPShuffle, &QAction::triggered, &main, [] { mnuPShuffle_Click(); });
    QObject::connect(m.mnuPEndlos, &QAction::triggered, &main, [] { mnuPEndlos_Click(); });
    QObject::connect(m.mnuPList, &QAction::triggered, &main, [] { mnuPList_Click(); });

    // Any selection change, and any reset, insert, remove or data change in the file list's model,
    // marks the selected-sound count stale.
    auto markDirty = [] { g_fileListCount.dirty = true; };
    QAbstractItemModel *model = main.lstFiles->model();
    QObject::connect(main.lstFiles->selectionModel(), &QItemSelectionModel::selectionChanged, &main, markDirty);
    QObject::connect(model, &QAbstractItemModel::modelReset, &main, markDirty);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &main, markDirty);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &main, markDirty);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &main, markDirty);
    // Stale at the start, so the first count walks the list.
    g_fileListCount.dirty = true;
}
