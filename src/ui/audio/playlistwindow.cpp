/*
 * Implements the play-list tool window. One frmPlayList, created on first use and tracked by a
 * QPointer, shows PlayListTracks() in a five-column tree whose hidden last column holds each
 * track's key. Changes go to the tracks first; showTracks then rebuilds every row from them, and
 * ReFillList and reorder renumber the tracks in the order of keys read from the rows. Mouse and
 * drag events are handled in an event filter on the list's viewport: the drop adds the file list's
 * selected sounds or moves the window's own rows. Deleting, hiding and closing stop playback
 * first.
 */
#include "ui/audio/playlistwindow.h"

#include "audio/playback.h"
#include "audio/playerservice.h"
#include "audio/playerstate.h"
#include "audio/playlisttracks.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "library/playbackhooks.h"
#include "ui/audio/nowplayingmarks.h"
#include "ui/core/eventwait.h"
#include "ui/core/formtexts.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"
#include "ui/core/sparecolumn.h"
#include "ui/core/viewselection.h"
#include "ui/core/windowroutines.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/buttonpictures.h"
#include "ui/mainwindow/dragdrop.h"
#include "ui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The enum order is the column index used by every item and header call; KeyColumn is hidden and
// links a row to its track.
enum Column { PosColumn, TitleColumn, TimeColumn, PathColumn, KeyColumn };

// Offsets of the window from the main window, in twips, turned into pixels in Form_Load.
constexpr int LeftOffsetTwips = 400;
constexpr int TopOffsetTwips = 1500;
const QString OwnName = QStringLiteral("lstPlay");

// The QPointer turns null if the window is destroyed, so PlayListWindow and ShowPlayListWindow
// never return a deleted window.
QPointer<frmPlayList> g_window;

// Keys in row order; with onlyUnselected the selected rows are left out.
QStringList keysInList(const QTreeWidget *list, bool onlyUnselected)
{
    QStringList keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (!onlyUnselected || !item->isSelected())
            keys << item->text(KeyColumn);
    }
    return keys;
}

QStringList keysOf(const HitSoundCollection &tracks)
{
    QStringList keys;
    for (const HitSoundPtr &sound : tracks.NewEnum())
        keys << sound->GetKey();
    return keys;
}

} // namespace

frmPlayList *PlayListWindow()
{
    return g_window;
}

QTreeWidget *VisiblePlayList()
{
    // Null while the window was never made or is hidden, so callers act only on a list the user
    // can see.
    return g_window && g_window->isVisible() ? g_window->lstPlay : nullptr;
}

frmPlayList::frmPlayList(QWidget *owner)
    : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmPlayList"));
    setProperty("Tag", QStringLiteral("5028"));
    buildControls();
    // The now-playing mark leaves the list with the track.
    connect(&playerService(), &PlayerService::nowPlayingCleared, this, [this] {
        if (VisiblePlayList() == lstPlay)
            ClearNowPlayingMarks(lstPlay, player().PlayListTracks.get());
    });
    connect(&playerService(), &PlayerService::playListChanged, this, [this] {
        if (PlayListWindow() == this)
            showTracks();
    });
    Form_Load();
}

void frmPlayList::buildControls()
{
    lstPlay = new QTreeWidget(this);
    lstPlay->setObjectName(OwnName);
    lstPlay->setColumnCount(5);
    // Four labels for five columns leave the hidden key column unlabelled; title, time and path
    // start empty and carry a TagRole value instead.
    lstPlay->setHeaderLabels({QStringLiteral("Nr."), QString(), QString(), QString()});
    for (const auto &[column, text] : {std::pair{TitleColumn, "5077"}, {TimeColumn, "4070"}, {PathColumn, "5371"}})
        lstPlay->headerItem()->setData(column, TagRole, QLatin1String(text));
    lstPlay->setRootIsDecorated(false);
    lstPlay->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstPlay->setDragDropMode(QAbstractItemView::NoDragDrop); // our own protocol, not Qt's item moves
    lstPlay->setAcceptDrops(true);
    lstPlay->viewport()->setAcceptDrops(true);
    lstPlay->setColumnHidden(KeyColumn, true);
    // The viewport gets the mouse and drag events, the list itself the Delete key; both end in
    // eventFilter.
    lstPlay->viewport()->installEventFilter(this);
    lstPlay->installEventFilter(this);
    CloseOnEscape(this);
    ShowFocusFrame(lstPlay);

    cmdDel = new QPushButton(this);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdDel->setProperty("Tag", QStringLiteral("5029"));
    cmdHide = new QPushButton(this);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    cmdHide->setProperty("Tag", QStringLiteral("5030"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDel);
    buttons->addStretch();
    buttons->addWidget(cmdHide);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstPlay, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(cmdDel, &QPushButton::clicked, this, &frmPlayList::cmdDel_Click);
    connect(cmdHide, &QPushButton::clicked, this, &frmPlayList::cmdHide_Click);
}

void frmPlayList::Form_Load()
{
    if (frmMain *main = MainWindow()) {
        setWindowIcon(main->windowIcon());
        const QRect frame = main->frameGeometry();
        // The left edge sits at the main window's middle plus 400 twips, the top 1500 twips below
        // its top.
        move(frame.left() + frame.width() / 2 + twipsToPixels(LeftOffsetTwips),
             frame.top() + twipsToPixels(TopOffsetTwips));
    }
    ApplyFormTexts(this);
    showTracks();
}

void frmPlayList::addItem(const HitSound &sound)
{
    auto *item = new QTreeWidgetItem(lstPlay);
    item->setText(PosColumn, sound.GetPosString());
    item->setText(TitleColumn, sound.Title());
    item->setText(TimeColumn, sound.GetTimeString());
    item->setText(PathColumn, sound.path());
    item->setText(KeyColumn, sound.GetKey());
    // The key is stored twice: as KeyColumn text, read by this window, and through SetItemKey,
    // read by ItemKey in the now-playing marks.
    SetItemKey(item, sound.GetKey());
    SetItemImage(item, QLatin1String(sound.TypeMP3() ? "mp3" : "wav"));
}

void frmPlayList::showTracks()
{
    // The highlight is dropped before clear() deletes the rows, so m_dropHighlight never keeps a
    // deleted item.
    setDropHighlight(nullptr);
    lstPlay->clear();
    for (const HitSoundPtr &sound : PlayListTracks().NewEnum())
        addItem(*sound);
    GiveSpareWidthTo(lstPlay, TitleColumn);
}

void frmPlayList::stopPlaying()
{
    PlayListTracks().StopPlaying(false);
}

void frmPlayList::ReFillList(bool ignoreSelected)
{
    // Keys are read before clear() deletes the rows; ReFillList(false) keeps only unselected rows,
    // ReFillList(true) all of them.
    const QStringList keys = keysInList(lstPlay, !ignoreSelected);
    setDropHighlight(nullptr);
    lstPlay->clear();
    WaitSeconds(0.1f);
    QList<HitSoundPtr> order;
    // A key whose track is gone, such as one cmdDel_Click just removed, is skipped, so only held
    // tracks are passed on in list order.
    for (const QString &key : keys) {
        if (const HitSoundPtr sound = PlayListTracks().item(key))
            order << sound;
    }
    RenumberPlayList(order);
    showTracks();
}

bool frmPlayList::lstPlay_OLEDragOver(const QMimeData *mime, const QObject *source)
{
    const QString name = OwnDragName(mime, source);
    if (name == OwnName)
        return true;
    // A file-list drag is taken only while a sound is selected there.
    if (name == QLatin1String("lstFiles"))
        return FileListHasSelectedSound();
    // The tree's and the CD pane's drags move their own entries only.
    return !name.isEmpty() && name != QLatin1String("treKategorie") && name != QLatin1String("lstBrenner");
}

void frmPlayList::lstPlay_OLEDragDrop(const QMimeData *mime, const QObject *source, const QPoint &pos)
{
    const QString name = OwnDragName(mime, source);
    if (name == QLatin1String("lstFiles")) {
        // New tracks go to the end whatever the drop point.
        addFileListSelection();
    } else if (name == OwnName) {
        QTreeWidgetItem *target = lstPlay->itemAt(pos);
        QTreeWidgetItem *moved = lstPlay->currentItem();
        // Positions are passed 1-based: dragging row 0 onto row 2 calls reorder(1, 3). The moved
        // row is the current item, and it must be selected, as starting the drag required.
        if (target && moved && moved->isSelected())
            reorder(lstPlay->indexOfTopLevelItem(moved) + 1, lstPlay->indexOfTopLevelItem(target) + 1);
    }
    setDropHighlight(nullptr);
    lstPlay->viewport()->update();
}

void frmPlayList::addFileListSelection()
{
    // Playback stops before the tracks change.
    stopPlaying();
    // Places 1..n first, so the new tracks' keys cannot repeat a held one.
    ReFillList(true);
    frmMain *main = MainWindow();
    const HitCollectionPtr hits = library().colHits;
    if (!main || !hits)
        return;
    // The main list's selection is copied into the hits first, since the loop reads Selected().
    hits->SynchronizeSelection(ViewSelection(main->lstFiles));
    for (const HitSoundPtr &sound : hits->EnumSounds()) {
        if (!sound->Selected())
            continue;
        HitSoundCollection &tracks = PlayListTracks();
        // When the count reaches PlayListLimit the message shows once and the remaining selected
        // sounds are skipped.
        if (tracks.Count() >= PlayListLimit) {
            MessageBox(LoadText(5353), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(1001));
            break;
        }
        // The clone gets its selection cleared and the next position, 4 when 3 tracks are held,
        // then is added and shown without rebuilding the other rows.
        const HitSoundPtr copy = sound->clone();
        copy->setSelected(false);
        copy->setPosition(qint32(tracks.Count() + 1));
        tracks.AddSound(copy);
        addItem(*copy);
    }
    GiveSpareWidthTo(lstPlay, TitleColumn);
}

void frmPlayList::logKeys(const QStringList &keys)
{
    for (const QString &key : keys)
        WriteLog(key);
}

// from and to are 1-based row positions.
void frmPlayList::reorder(int from, int to)
{
    const QStringList keys = keysInList(lstPlay, false);
    WriteLog(QStringLiteral("collect keys"));
    logKeys(keys);
    // Equal positions return after logging, without stopping playback.
    if (from == to)
        return;
    stopPlaying();
    QList<HitSoundPtr> order;
    for (const QString &key : keys) {
        const HitSoundPtr sound = PlayListTracks().item(key);
        if (!sound) {
            // The list and the tracks disagree: leave both as they are.
            WriteLog(QStringLiteral("ERROR in lstPlay_DragDrop"));
            WriteLog(QStringLiteral("colPlaylist - Dump:"));
            const QList<HitSoundPtr> &held = PlayListTracks().NewEnum();
            for (int k = 0; k < held.size(); ++k)
                WriteLog(QStringLiteral("snd(%1).key = %2").arg(k + 1).arg(held.at(k)->GetKey()));
            return;
        }
        order << sound;
    }
    // The tracks are renumbered in the moved order, then the rows are rebuilt from them.
    order = MovedOrder(order, from, to);
    RenumberPlayList(order);
    WriteLog(QStringLiteral("resorted collection"));
    logKeys(keysOf(PlayListTracks()));
    showTracks();
}

void frmPlayList::cmdDel_Click()
{
    stopPlaying();
    const QList<QTreeWidgetItem *> selected = lstPlay->selectedItems();
    if (!selected.isEmpty()) {
        // Each selected track is removed through its hidden key; ReFillList then rebuilds from the
        // unselected rows.
        for (const QTreeWidgetItem *item : selected)
            PlayListTracks().Remove(item->text(KeyColumn));
        ReFillList(false);
        return;
    }
    // With nothing selected the user is asked to clear the whole list; only Yes clears it.
    if (MessageBox(LoadText(5362), MsgButtons::YesNoCancel, MsgIcon::Question, LoadText(1001)) == MsgAnswer::Yes) {
        PlayListTracks().Clear();
        lstPlay->clear();
    }
}

void frmPlayList::cmdHide_Click()
{
    WriteLog(QStringLiteral("frmPlaylist.cmdHide_Click"));
    if (frmMain *main = MainWindow())
        main->SetButtonState(23, ButtonNormal);
    stopPlaying();
    hide();
}

void frmPlayList::closeEvent(QCloseEvent *event)
{
    WriteLog(QStringLiteral("frmPlaylist.Form_QueryUnload"));
    cmdHide_Click();
    // Ignoring the event keeps the window alive: closing only hides it, so the same window and its
    // rows come back with ShowPlayListWindow.
    event->ignore();
}

void frmPlayList::keyPressEvent(QKeyEvent *event)
{
    // Delete acts only while rows are selected; otherwise the key goes to the base class.
    if (event->key() == Qt::Key_Delete && !lstPlay->selectedItems().isEmpty()) {
        cmdDel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPlayList::setDropHighlight(QTreeWidgetItem *item)
{
    // Setting the same item again repaints nothing.
    if (m_dropHighlight == item)
        return;
    if (m_dropHighlight)
        for (int column = 0; column < lstPlay->columnCount(); ++column)
            m_dropHighlight->setData(column, Qt::BackgroundRole, QVariant());
    m_dropHighlight = item;
    if (item)
        for (int column = 0; column < lstPlay->columnCount(); ++column)
            item->setData(column, Qt::BackgroundRole, palette().color(QPalette::Highlight).lighter(160));
}

void frmPlayList::startReorderDrag()
{
    ExecPaneDrag(lstPlay, OwnName);
}

bool frmPlayList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstPlay) {
        // The Delete key in the list.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            cmdDel_Click();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != lstPlay->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            WriteLog(QStringLiteral("lstPlay_MouseDown"));
            // The press position is the start for the drag distance measured on mouse move.
            m_pressedAt = mouse->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A reorder drag starts only with the left button held, the current item selected, and a
        // move of at least startDragDistance from the press.
        if ((mouse->buttons() & Qt::LeftButton) && lstPlay->currentItem() && lstPlay->currentItem()->isSelected()
            && (mouse->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            startReorderDrag();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            WriteLog(QStringLiteral("lstPlay_MouseUp"));
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool taken = lstPlay_OLEDragOver(drag->mimeData(), drag->source());
        // Only a file-list drag updates that list's drag cursor, showing whether it is taken.
        if (OwnDragName(drag->mimeData(), drag->source()) == QLatin1String("lstFiles"))
            UpdateFileListDragCursor(taken);
        if (!taken) {
            drag->ignore();
            return true;
        }
        setDropHighlight(lstPlay->itemAt(drag->position().toPoint()));
        // Rows of this list are moved; drags from other sources are copied.
        drag->setDropAction(drag->source() == lstPlay ? Qt::MoveAction : Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        // Leaving the list removes the drop highlight.
        setDropHighlight(nullptr);
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        lstPlay_OLEDragDrop(drop->mimeData(), drop->source(), drop->position().toPoint());
        drop->setDropAction(drop->source() == lstPlay ? Qt::MoveAction : Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}

void ShowPlayListWindow(QWidget *owner)
{
    // Created once with owner as parent; later calls refresh and show that same window.
    if (!g_window)
        g_window = new frmPlayList(owner);
    g_window->showTracks();
    g_window->show();
    g_window->raise();
}
