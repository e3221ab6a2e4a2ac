/*
 * Handles the main window's file list. An event filter turns key presses on the list, and mouse
 * and drag events on its viewport, into the lstFiles_ handlers. ConnectFileListPane installs that
 * filter and binds header clicks, double clicks, finished renames and both pop-up menus' actions
 * to the command functions here. Most handlers fetch the main window anew and do nothing when it
 * is gone. Moves between categories go through libraryService().moveEntries: cut parks entries in
 * category 1 and writes tokens behind KatFilesPrefix to the clipboard, which link paste reads
 * back. Under the tree node keyed with text 7002, sorting, renaming and drops are refused and
 * deleting goes to the CD pane.
 */
#include "ui/mainwindow/filelistpane.h"

#include "audio/playback.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/hitcollection.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "library/linksdb.h"
#include "library/playbackhooks.h"
#include "ui/audio/mp3towavwindow.h"
#include "ui/core/inputdialog.h"
#include "ui/core/itemkeys.h"
#include "ui/core/modalwindow.h"
#include "ui/core/viewselection.h"
#include "ui/core/windowroutines.h"
#include "ui/library/categoryactions.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/filepropertiesdialog.h"
#include "ui/library/libraryviews.h"
#include "ui/library/linkpropertiesdialog.h"
#include "ui/library/links.h"
#include "ui/library/searchwindow.h"
#include "ui/mainwindow/cdpane.h"
#include "ui/mainwindow/clipboardoffer.h"
#include "ui/mainwindow/dragdrop.h"
#include "ui/mainwindow/favoritesmenu.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/paneevents.h"
#include "ui/mainwindow/playercontrols.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

// True when the selected tree node's parent has the key of text 7002; a root node or no selection
// gives false.
bool listShowsImage(const frmMain &main)
{
    const QTreeWidgetItem *node = main.treKategorie->currentItem();
    return node && node->parent() && ItemKey(node->parent()) == LoadText(7002);
}

// The selected node's number when its key carries only digits from its 4th
// character; 0 otherwise.
qint32 nodeCategory(const frmMain &main)
{
    const QString key = ItemKey(main.treKategorie->currentItem());
    // Example: key "abc42" gives "42" and so 42; "abc4x", "abc" or an empty key give 0.
    if (key.size() < 4)
        return 0;
    const QString digits = key.mid(3);
    for (const QChar c : digits) {
        if (!c.isDigit())
            return 0;
    }
    bool ok = false;
    // A digit run too long for qint32 fails the conversion and also yields 0, so callers treat 0
    // or less as no category.
    const qint32 number = digits.toInt(&ok);
    return ok ? number : 0;
}

// Addresses keep every character ('?', '#', '\''), unlike names.
QString askAddress()
{
    // Cleared first, so the flag read after the dialog reflects only this dialog.
    appState().CancelFlag = false;
    frmInput dialog(MainWindow());
    dialog.lblPrompt->setText(LoadText(4057));
    dialog.setWindowTitle(LoadText(4058));
    // Removing the validator lets any character through; the answer is trimmed, and a cancel
    // returns an empty string, which callers treat as no address.
    dialog.txtInput->setValidator(nullptr);
    dialog.txtInput->setMaxLength(255);
    ShowModal(&dialog);
    return appState().CancelFlag ? QString() : dialog.txtInput->text().trimmed();
}

void addLink(const QString &name, const QString &address, qint32 category)
{
    libraryService().addLink(name, WithWebScheme(address), category);
}

// One filter serves two objects: key presses on the list itself, and mouse and drag events on its
// viewport; events for anything else pass through.
class FileListEvents : public PaneEventFilter {
public:
    using PaneEventFilter::PaneEventFilter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        FileListView *list = m_main->lstFiles;
        if (watched == list && event->type() == QEvent::KeyPress)
            return HandleListKey(list, static_cast<QKeyEvent *>(event), [] { lstFiles_KeyDown(46); });
        if (watched != list->viewport())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The press point and button are kept so a later move can tell a drag from a click;
            // returning false lets the view still handle the press.
            m_pressedAt = mouse->position().toPoint();
            m_dragPossible = mouse->button() == Qt::LeftButton;
            lstFiles_MouseDown(mouse->button());
            return false;
        }
        case QEvent::MouseMove: {
            // Dragging selected entries starts a drag of them.
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_dragPossible && (mouse->buttons() & Qt::LeftButton) && list->selectionModel()->hasSelection()
                && (mouse->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
                m_dragPossible = false;
                lstFiles_OLEStartDrag();
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_dragPossible = false;
            lstFiles_MouseUp(mouse->button(), mouse->position().toPoint());
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // The source is null for drags from other applications, which lstFiles_OLEDragOver
            // treats differently from drags out of our own widgets.
            const Qt::DropAction action =
                lstFiles_OLEDragOver(drag->mimeData(), qobject_cast<QWidget *>(drag->source()));
            // Cursor and answer both follow the one action computed here.
            UpdateFileListDragCursor(action != Qt::IgnoreAction);
            AnswerDrag(drag, action);
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            // Every drop is consumed and accepted here; what is actually added or moved is decided
            // inside lstFiles_OLEDragDrop.
            lstFiles_OLEDragDrop(drop->mimeData(), qobject_cast<QWidget *>(drop->source()));
            drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Viewport position of the last press, the origin for measuring the drag distance.
    QPoint m_pressedAt;
    // Set by a left press, cleared by any release or by starting a drag.
    bool m_dragPossible = false;
};

} // namespace

QString WithWebScheme(const QString &address)
{
    for (const char *scheme : {"http://", "https://", "ftp://"}) {
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return address;
    }
    return QStringLiteral("http://") + address;
}

void lstFiles_MouseDown(Qt::MouseButton button)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    WriteLog(QStringLiteral("lstFiles_MouseDown"));
    // A press makes this list the active pane and stops what is going on before the click is
    // handled further.
    main->ActivePane = main->lstFiles;
    StopEverything(true);
    if (button == Qt::LeftButton)
        main->lstFiles->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void UpdateFavoriteCaptions()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // The chosen row's key decides: no row or an empty key gives caption 5267, a stored favourite
    // gives 5347, and both menu items get the same text.
    const QString key = main->lstFiles->entries()->key(main->lstFiles->chosenRow());
    const bool favorite = !key.isEmpty() && LinksDb::hasFavorite(key);
    const QString caption = LoadText(favorite ? 5347 : 5267);
    main->Menus.mnuLink2Fav->setText(caption);
    main->Menus.mnuFLink2Fav->setText(caption);
}

void lstFiles_MouseUp(Qt::MouseButton button, const QPoint &pos)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // Stopping StartDrag and clearing DragArmed first means a drag pending on that timer does not
    // begin after the button is up.
    main->StartDrag->stop();
    main->DragArmed = false;
    main->WaitTimer();
    FileListView *list = main->lstFiles;
    const QModelIndex under = list->indexAt(pos);
    // The row under the pointer becomes current without changing the selection, and on empty space
    // no row is current; the updates that follow run after this, so they see the clicked row.
    list->selectionModel()->setCurrentIndex(under, QItemSelectionModel::NoUpdate);
    UpdatePlayControls();
    UpdateFavoriteCaptions();
    if (button == Qt::RightButton) {
        // The edit menu is prepared for this click and opens at the pointer, mapped from viewport
        // to screen coordinates.
        main->PrepareEditMenu();
        main->CurrentEditMenu->popup(list->viewport()->mapToGlobal(pos));
    }
}

void lstFiles_DblClick()
{
    frmMain *main = MainWindow();
    // Sounds play and links open; an empty row or a missing main window does nothing.
    const HitEntry entry = main ? main->lstFiles->chosenEntry() : HitEntry();
    if (entry.sound)
        mnuPStart_Click();
    else if (entry.link)
        mnuLinkNavigate_Click();
}

void lstFiles_KeyDown(int key)
{
    // Only key 46 has a command here; other keys do nothing.
    if (key == 46)
        mnuFileDel_Click(false);
}

void lstFiles_ColumnClick(int column)
{
    frmMain *main = MainWindow();
    if (!main || listShowsImage(*main))
        return;
    // The column arrives counted from 1, because ConnectFileListPane adds 1 to the header section,
    // and is passed with the index chosen in cmbType.
    ApplyColumnClick(column, main->cmbType->currentIndex());
}

void lstFiles_StartLabelEdit()
{
    frmMain *main = MainWindow();
    if (!main || listShowsImage(*main))
        return;
    const int row = main->lstFiles->chosenRow();
    // No chosen row (-1) starts no editor.
    if (row >= 0)
        main->lstFiles->startRename(row);
}

void lstFiles_AfterLabelEdit(int row, const QString &oldText, const QString &newText)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    const HitEntry entry = main->lstFiles->entries()->entry(row);
    // A row that no longer maps to an entry is ignored.
    if (entry.isNull())
        return;
    if (listShowsImage(*main)) {
        // Under the image node no rename is applied; the list is only reloaded.
        main->ListFiles_Load();
        return;
    }
    if (!main->lstFiles->selectionModel()->isRowSelected(row, QModelIndex()))
        return;
    // The new name is cleaned by SanitizeName and cut to 255 characters, so a 300-character name
    // keeps its first 255; sounds pass their file path, links an empty path.
    RenameEntry(oldText, SanitizeName(newText).left(255), entry.sound ? entry.sound->path() : QString());
    main->ListFiles_Load();
}

Qt::DropAction lstFiles_OLEDragOver(const QMimeData *data, const QWidget *source)
{
    // Null data is refused.
    if (!data)
        return Qt::IgnoreAction;
    // Names of our panes count only from our own drags; the tree, the CD
    // pane and the play list have nothing to drop here.
    if (source && data->hasText()) {
        const QString text = data->text();
        const bool refused = text == QLatin1String("treKategorie") || text == QLatin1String("lstBrenner")
            || text == QLatin1String("lstPlay");
        if (refused)
            return Qt::IgnoreAction;
        // Other text from one of our own widgets with no URLs attached, such as a drag from the
        // search list, is accepted as a copy.
        if (!data->hasUrls())
            return Qt::CopyAction;
    }
    // Drags from outside, or carrying URLs, are accepted only when at least one sound file can be
    // taken from them.
    return DroppedSoundFiles(data).isEmpty() ? Qt::IgnoreAction : Qt::CopyAction;
}

void lstFiles_OLEDragDrop(const QMimeData *data, const QWidget *source)
{
    WriteLog(QStringLiteral("lstFiles_OLEDragDrop"));
    frmMain *main = MainWindow();
    if (!main || !data)
        return;
    const QTreeWidgetItem *node = main->treKategorie->currentItem();
    // A drop needs a named, non-root tree node outside the image branch; the target category comes
    // from the library state, not from this node.
    if (!node || node->text(0).isEmpty() || !node->parent() || listShowsImage(*main))
        return;
    const qint32 category = library().currentCategory;
    const QStringList files = DroppedSoundFiles(data);
    if (!files.isEmpty()) {
        // Playback stops before any file is added.
        if (const HitCollectionPtr hits = library().colHits)
            hits->StopPlaying(false);
        main->mnuHit_Click(0);
        for (const QString &path : files) {
            // A file not yet in the library is added at once; one already there asks Yes to move
            // it into the current category, No to skip it, or Cancel.
            if (!IsInLibrary(path)) {
                AddSoundFile(path);
                continue;
            }
            const MsgAnswer answer = MessageBox(LoadText(5354) + path + LoadText(5355) + LoadText(5356),
                                                MsgButtons::YesNoCancel, MsgIcon::Question, LoadText(1001));
            // Cancel leaves at once: files after it are neither added nor asked about, and
            // LoadHitCollection is skipped.
            if (answer == MsgAnswer::Cancel)
                return;
            if (answer != MsgAnswer::Yes)
                continue;
            // A path whose library number cannot be found is skipped without a message.
            if (const std::optional<qint32> nr = LibraryDb::fileNumberByPath(path))
                libraryService().moveEntries({*nr}, {}, category);
        }
        LoadHitCollection();
        return;
    }
    // Only a drag whose text is "lstSearch" moves entries: the selected search results' file
    // numbers go to the current category, and other text drops do nothing.
    if (source && data->hasText() && data->text() == QLatin1String("lstSearch")) {
        QList<qint32> numbers;
        for (const FileRow &file : SearchSelectionFiles())
            numbers.append(file.Nr);
        libraryService().moveEntries(numbers, {}, category);
    }
}

void mnuLinkNavigate_Click()
{
    frmMain *main = MainWindow();
    // Does nothing without a main window or when the chosen entry is not a link.
    if (const HitLinkPtr link = main ? main->lstFiles->chosenEntry().link : nullptr)
        OpenLink(link->Title(), QString());
}

void mnuLinkNew_Click()
{
    frmMain *main = MainWindow();
    const qint32 category = main ? nodeCategory(*main) : 0;
    // Links are created only under a node whose key yields a category number above 0.
    if (category <= 0)
        return;
    // The address is asked first, then the name; a cancel or an empty answer at either step adds
    // nothing.
    const QString address = askAddress();
    if (address.isEmpty())
        return;
    const QString name = ShowInput(LoadText(4059), LoadText(4058), LoadText(4058), 255);
    if (appState().CancelFlag || name.isEmpty())
        return;
    addLink(name, address, category);
}

void mnuFileCut_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // The entries wait in category 1 until they are pasted.
    QString tokens;
    QList<qint32> files;
    QList<qint32> links;
    for (const HitEntry &entry : main->lstFiles->selectedEntries()) {
        if (entry.sound) {
            const QString path = entry.sound->path();
            // A sound is identified by its library number, looked up from its path; a sound with
            // no stored number is left out of both the move and the clipboard.
            const std::optional<qint32> nr = LibraryDb::fileNumberByPath(path);
            if (!nr)
                continue;
            files.append(*nr);
            // Each token is the sound's type word plus its number and a comma; links use "lnk"
            // instead, so link 12 gives "lnk12,".
            tokens += SoundTypeWord(path) + QString::number(*nr) + QLatin1Char(',');
        } else if (entry.link) {
            const qint32 nr = entry.link->ID();
            // Links with no id above 0 or no stored URL are skipped.
            if (nr <= 0 || !LinksDb::linkUrl(nr))
                continue;
            links.append(nr);
            tokens += QStringLiteral("lnk") + QString::number(nr) + QLatin1Char(',');
        }
    }
    // The clipboard is written only when something was collected and the move into category 1
    // succeeded, so a failed move leaves the clipboard as it was.
    if (tokens.isEmpty() || !libraryService().moveEntries(files, links, 1))
        return;
    QGuiApplication::clipboard()->setText(QLatin1String(KatFilesPrefix) + tokens);
}

void mnuLinkCut_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // Only the selected links' keys go to the clipboard; no entry moves, and the list reloads even
    // when no link was selected.
    QString tokens;
    for (const HitEntry &entry : main->lstFiles->selectedEntries()) {
        if (entry.link)
            tokens += entry.link->GetKey() + QLatin1Char(',');
    }
    if (!tokens.isEmpty())
        QGuiApplication::clipboard()->setText(QLatin1String(KatFilesPrefix) + tokens);
    main->ListFiles_Load();
}

void mnuLinkPaste_Click()
{
    frmMain *main = MainWindow();
    const qint32 category = main ? nodeCategory(*main) : 0;
    if (category <= 0)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    // Two clipboard forms are read. Text starting with HttpPrefix becomes a new link once its name
    // is given. A KatFilesPrefix list moves the listed links into this node's category.
    if (text.startsWith(QLatin1String(HttpPrefix))) {
        const QString name =
            ShowInput(text.left(255) + QStringLiteral("\r\n") + LoadText(4059), LoadText(4058), QString(), 255);
        if (appState().CancelFlag || name.isEmpty())
            return;
        addLink(name, text, category);
        // The clipboard is cleared only after a link was added or moved, so a cancelled paste can
        // be tried again.
        clipboard->clear();
        return;
    }
    if (!text.startsWith(QLatin1String(KatFilesPrefix)))
        return;
    QList<qint32> links;
    QString type;
    qint32 number = 0;
    // Tokens are read from the text after its ninth character, and only those parsed with type
    // "lnk" count; sound tokens in the same list are ignored here.
    for (const QString &token : text.mid(9).split(QLatin1Char(','))) {
        if (ParseClipboardToken(token, type, number) && type == QLatin1String("lnk"))
            links.append(number);
    }
    if (links.isEmpty())
        return;
    libraryService().moveEntries({}, links, category);
    clipboard->clear();
}

void mnuFileDel_Click(bool fromDisk)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // Under the image branch the CD pane's delete command runs instead.
    if (listShowsImage(*main)) {
        mnuCDFileDel_Click();
        return;
    }
    // What plays stops first, so the rows selected when asked are the ones
    // that go.
    mnuPStop_Click();
    if (const HitCollectionPtr hits = library().colHits)
        hits->SynchronizeSelection(ViewSelection(main->lstFiles));
    if (DeleteSelection(main->lstFiles, fromDisk))
        main->ListFiles_Load();
}

void mnuFile2WAV_Click()
{
    // The converter opens only once IsPlayComplete reports true; otherwise message 4049 is shown.
    if (IsPlayComplete())
        ShowMp32Wav();
    else
        MessageBox(LoadText(4049), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
}

void mnuFileProp_Click()
{
    frmMain *main = MainWindow();
    const HitEntry entry = main ? main->lstFiles->chosenEntry() : HitEntry();
    if (entry.isNull())
        return;
    if (entry.sound)
        ShowFileProperties();
    else
        ShowLinkProperties();
    // After the modal dialog, the list reloads only if play is complete and the main window is
    // still the one the command started with.
    if (IsPlayComplete() && MainWindow() == main)
        main->ListFiles_Load();
}

void mnuLinkProp_Click()
{
    ShowLinkProperties();
}

void ConnectFileListPane(frmMain &main)
{
    FileListView *list = main.lstFiles;
    // Parented to the main window, the filter lives as long as the window; it goes on both list
    // and viewport because keys reach the list while mouse and drag events reach the viewport.
    auto *events = new FileListEvents(&main);
    list->installEventFilter(events);
    list->viewport()->installEventFilter(events);
    list->setAcceptDrops(true);
    // The viewport must accept drops too, since the drag events arrive there.
    list->viewport()->setAcceptDrops(true);
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, &main,
                     [](int section) { lstFiles_ColumnClick(section + 1); });
    QObject::connect(list, &QAbstractItemView::doubleClicked, &main, [] { lstFiles_DblClick(); });
    // After the editor has closed: the rename reloads the list.
    QObject::connect(list->entries(), &EntryListModel::renamed, &main, &lstFiles_AfterLabelEdit, Qt::QueuedConnection);

    const MainMenus &m = main.Menus;
    // Each pair of items runs the same handler.
    for (QAction *item : {m.mnuFLinkNavigate, m.mnuLinkNavigate})
        QObject::connect(item, &QAction::triggered, &main, [] { mnuLinkNavigate_Click(); });
    for (QAction *item : {m.mnuFLinkNew, m.mnuLinkNew})
        QObject::connect(item, &QAction::triggered, &main, [] { mnuLinkNew_Click(); });
    for (QAction *item : {m.mnuFLink2Fav, m.mnuLink2Fav})
        QObject::connect(item, &QAction::triggered, &main, [] { mnuLink2Fav_Click(); });
    QObject::connect(m.mnuFile2CD, &QAction::triggered, &main,
                     [] { AddSelectionToCD(QStringLiteral("lstFiles"), AddTarget::CurrentImage); });
    QObject::connect(m.mnuFile2CDProf, &QAction::triggered, &main,
                     [] { AddSelectionToCD(QStringLiteral("lstFiles"), AddTarget::ChosenImage); });
    QObject::connect(m.mnuFile2NewCDProf, &QAction::triggered, &main,
                     [] { AddSelectionToCD(QStringLiteral("lstFiles"), AddTarget::NewImage); });
    QObject::connect(m.mnuFileCut, &QAction::triggered, &main, [] { mnuFileCut_Click(); });
    // Capturing main by reference holds because main is also the connection's context, so the
    // connection ends with it.
    QObject::connect(m.mnuFilePaste, &QAction::triggered, &main, [&main] { main.mnuKatPaste_Click(); });
    QObject::connect(m.mnuFileDel, &QAction::triggered, &main, [] { mnuFileDel_Click(false); });
    QObject::connect(m.mnuLinkDel, &QAction::triggered, &main, [] { mnuFileDel_Click(false); });
    // Only this item passes true, deleting from disk as well.
    QObject::connect(m.mnuFileDelFP, &QAction::triggered, &main, [] { mnuFileDel_Click(true); });
    for (QAction *item : {m.mnuFileRen, m.mnuLinkRen})
        QObject::connect(item, &QAction::triggered, &main, [] { lstFiles_StartLabelEdit(); });
    QObject::connect(m.mnuFile2WAV, &QAction::triggered, &main, [] { mnuFile2WAV_Click(); });
    QObject::connect(m.mnuFileProp, &QAction::triggered, &main, [] { mnuFileProp_Click(); });
    QObject::connect(m.mnuLinkCut, &QAction::triggered, &main, [] { mnuLinkCut_Click(); });
    QObject::connect(m.mnuLinkPaste, &QAction::triggered, &main, [] { mnuLinkPaste_Click(); });
    QObject::connect(m.mnuLinkProp, &QAction::triggered, &main, [] { mnuLinkProp_Click(); });
    for (QMenu *menu : {m.mnuPopFile, m.mnuPopLink})
        QObject::connect(menu, &QMenu::aboutToShow, &main, [] { UpdateFavoriteCaptions(); });
}
