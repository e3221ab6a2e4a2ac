/*
 * Runs the main window's CD pane: the burn track list lstBrenner, the CD name box and the CD
 * commands of the menus. CDPaneEvents is installed on the list, its viewport, the name box and the
 * first info label. It turns their mouse, key, focus and drag events into the pane's handlers.
 * ConnectCDPane installs the filter and connects the menu actions and the image service's signals.
 * Most commands return early when cmbCDs has no selection, and after a change they reload the view
 * with cmbCDs_Click or ListFiles_Load. Clipboard commands pass tracks as a prefix followed by
 * comma-ended tokens of type and file number.
 */
#include "ui/mainwindow/cdpane.h"

#include "burning/burncd.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanedb.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "core/debuglog.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "ui/burning/burncommand.h"
#include "ui/cdimages/addtocd.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/cdimages/cdpanelists.h"
#include "ui/cdimages/cdpropertiesdialog.h"
#include "ui/cdimages/cdselectiondialog.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/cdimages/cdtracklistview.h"
#include "ui/cdimages/textexportmenu.h"
#include "ui/core/inputboxes.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"
#include "ui/core/modalwindow.h"
#include "ui/core/viewselection.h"
#include "ui/library/categorytree.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/filepropertiesdialog.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/clipboardoffer.h"
#include "ui/mainwindow/dragdrop.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/paneevents.h"
#include "ui/mainwindow/playercontrols.h"
#include "ui/mainwindow/testmode.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

namespace {

void logFailure(const char *procedure, int error)
{
    // The log line names the procedure and the error code.
    WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(QLatin1String(procedure)).arg(error));
}

bool hasComboSelection(const frmMain &main)
{
    // An index of -1 means no image is selected, and the pane commands then do nothing.
    return main.cmbCDs->currentIndex() >= 0;
}

// The image number of the tree's selected archived image, 0 for anything else.
qint32 treeImageNr(const frmMain &main)
{
    // Only a child of the node keyed LoadText(7002) counts. No selection, a top-level node or a
    // child of any other node gives 0.
    const QTreeWidgetItem *node = main.treKategorie->currentItem();
    if (!node || !node->parent() || ItemKey(node->parent()) != LoadText(7002))
        return 0;
    return CDKeyNumber(ItemKey(node));
}

// The row under pos takes the drop highlight (none: -1).
void setDropHighlight(CDTrackListView *list, const QPoint &pos)
{
    // Off the rows, indexAt gives an invalid index whose row() is -1, so dragging over empty space
    // clears the highlight.
    list->tracks()->setDropRow(list->indexAt(pos).row());
}

void clearDropHighlight(CDTrackListView *list)
{
    list->tracks()->setDropRow(-1);
}

void storeCheck(const HitSound &track, qint32 cdNr)
{
    // The check state is stored per track position on the given image; a failed write is only
    // logged.
    if (!CDPaneDb::setNormalize(cdNr, track.Position(), track.Checked()))
        logFailure("lstBrenner_ItemCheck", CDPaneDb::lastError());
}

// Clipboard token of a library file: type from its path, then its number.
QString trackToken(const QString &path, qint32 fileNr)
{
    // Each token ends in a comma, so tokens are joined with no separator. Example: file 42 adds
    // its type word, then "42,".
    return SoundTypeWord(path) + QString::number(fileNr) + QLatin1Char(',');
}

// The file numbers a track clipboard text names: tokens of existing files
// only, links and anything malformed skipped.
QList<qint32> pastedFiles(const QString &text)
{
    QList<qint32> files;
    qsizetype start = -1;
    // The offsets skip the fixed prefix text. Text with neither prefix gives an empty list.
    if (text.startsWith(QLatin1String(KatFilesPrefix)))
        start = 9;
    else if (text.startsWith(QLatin1String(CDFilesPrefix)))
        start = 8;
    if (start < 0)
        return files;
    QString type;
    qint32 number = 0;
    // Splitting on commas also leaves an empty piece after the last comma, which goes through
    // ParseClipboardToken like the rest. Tokens of type lnk, and numbers with no file path in
    // CDImagesDb, are dropped; duplicates are kept.
    for (const QString &token : text.mid(start).split(QLatin1Char(','))) {
        if (ParseClipboardToken(token, type, number) && type != QLatin1String("lnk") && CDImagesDb::filePath(number))
            files.append(number);
    }
    return files;
}

class CDPaneEvents : public PaneEventFilter {
public:
    using PaneEventFilter::PaneEventFilter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        CDTrackListView *list = m_main->lstBrenner;
        // The name box is handled first, and its events never reach the list cases.
        if (watched == m_main->txtCDName)
            return nameBoxEvent(event);
        // Releasing the mouse on the first info label starts the rename and consumes the event.
        if (watched == m_main->lblInfo[0] && event->type() == QEvent::MouseButtonRelease) {
            CD_Rename();
            return true;
        }
        // Key presses on the list go to HandleListKey, which is given mnuBrennDel_Click to call.
        if (watched == list && event->type() == QEvent::KeyPress)
            return HandleListKey(list, static_cast<QKeyEvent *>(event), [] { mnuBrennDel_Click(); });
        // Mouse and drag events arrive on the viewport, not on the list itself; events from any
        // other watched object are passed on.
        if (watched != list->viewport())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Any button makes the list the active pane. Only the left button arms a drag and
            // records where it started.
            m_main->ActivePane = list;
            if (mouse->button() == Qt::LeftButton) {
                // NoUpdate clears the current index and leaves the selection as it is.
                list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
                m_main->DragArmed = true;
                m_pressedAt = mouse->position().toPoint();
            }
            // Returning false lets the view handle the press and select rows as usual.
            return false;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint pos = mouse->position().toPoint();
            // A drag starts only with the left button held, an armed press, a selection, and a
            // move of at least the platform's drag distance from the press point. Disarming first
            // means one drag per press.
            if ((mouse->buttons() & Qt::LeftButton) && m_main->DragArmed && list->selectionModel()->hasSelection()
                && (pos - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
                m_main->DragArmed = false;
                startTrackDrag(list);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Every release disarms, and a right release goes on to open the pop-up menu in
            // lstBrenner_MouseUp.
            m_main->DragArmed = false;
            lstBrenner_MouseUp(mouse->button(), mouse->position().toPoint());
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            QWidget *source = qobject_cast<QWidget *>(drag->source());
            // lstBrenner_OLEDragOver chooses the action, and the row highlight follows the pointer
            // only while a drop would be accepted.
            const Qt::DropAction action = lstBrenner_OLEDragOver(drag->mimeData(), source);
            if (action == Qt::IgnoreAction)
                clearDropHighlight(list);
            else
                setDropHighlight(list, drag->position().toPoint());
            AnswerDrag(drag, action);
            return true;
        }
        case QEvent::DragLeave:
            clearDropHighlight(list);
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            lstBrenner_OLEDragDrop(drop->mimeData(), qobject_cast<QWidget *>(drop->source()),
                                   drop->position().toPoint());
            // The drop is accepted whatever lstBrenner_OLEDragDrop did with it.
            drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool nameBoxEvent(QEvent *event)
    {
        if (event->type() == QEvent::FocusOut) {
            // Losing focus commits a rename only while the box is shown or still holds text.
            // Escape hides and empties it, so the focus loss that follows Escape commits nothing.
            if (m_main->txtCDName->isVisible() || !m_main->txtCDName->text().isEmpty())
                txtCDName_LostFocus();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return moves focus away from the box, and the resulting focus loss carries out the
            // rename.
            m_main->picInfo->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            m_main->txtCDName->clear();
            m_main->txtCDName->hide();
            return true;
        }
        return false;
    }

    // Dragged rows are announced by the text "lstBrenner", which the drop handler checks for
    // reordering.
    void startTrackDrag(CDTrackListView *list) { ExecPaneDrag(list, QStringLiteral("lstBrenner")); }

    // The press point, measured against the drag distance in the move case.
    QPoint m_pressedAt;
};

} // namespace

void CD_Rename()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    const QString shown = main->lblInfo[0]->text();
    WriteLog(QStringLiteral("CD_Rename(): ") + shown);
    // A label showing LoadText(2026) starts the box empty. Any other text is offered for editing,
    // fully selected.
    main->txtCDName->setText(shown == LoadText(2026) ? QString() : shown);
    main->txtCDName->show();
    main->txtCDName->setFocus();
    main->txtCDName->selectAll();
}

void txtCDName_LostFocus()
{
    frmMain *main = MainWindow();
    if (!main || !hasComboSelection(*main))
        return;
    const QString text = SanitizeName(main->txtCDName->text()).trimmed();
    main->txtCDName->hide();
    main->txtCDName->clear();
    // Empty text renames nothing, but the pane is still reloaded.
    if (!text.isEmpty())
        RenameCDImageFromBox(text);
    // The combo index is kept across LoadControls and restored if it is still in range;
    // cmbCDs_Click then reloads the pane for that image.
    const int index = main->cmbCDs->currentIndex();
    main->LoadControls();
    if (index < main->cmbCDs->count())
        main->cmbCDs->setCurrentIndex(index);
    main->cmbCDs_Click();
}

void lstBrenner_ItemCheck(int row)
{
    frmMain *main = MainWindow();
    if (!main || !hasComboSelection(*main))
        return;
    // A row with no track is skipped.
    if (const HitSoundPtr track = main->lstBrenner->tracks()->track(row))
        storeCheck(*track, SelectedCDNr());
}

void mnuBrennNormal_Click(int index)
{
    frmMain *main = MainWindow();
    if (!main || !hasComboSelection(*main))
        return;
    CDTrackListModel *tracks = main->lstBrenner->tracks();
    const qint32 cdNr = SelectedCDNr();
    // Index 0 checks every track and any other index unchecks them all; each row is then written
    // inside one transaction.
    tracks->setAllChecked(index == 0);
    Transaction transaction(HitDB());
    for (int row = 0, n = tracks->rowCount(); row < n; ++row)
        storeCheck(*tracks->track(row), cdNr);
    // Failed row writes are logged one by one in storeCheck, and a failed commit is logged here.
    if (!transaction.commit())
        logFailure("mnuBrennNormal_Click", CDPaneDb::lastError());
}

void mnuBrennDel_Click()
{
    frmMain *main = MainWindow();
    if (!main || !hasComboSelection(*main))
        return;
    const QList<CDTrackPlace> selected = main->lstBrenner->selectedPlaces();
    // With nothing selected, nothing is removed and the pane is not reloaded.
    if (selected.isEmpty())
        return;
    RemoveTracksFromCD(selected, false, SelectedCDNr());
    main->cmbCDs_Click();
}

void lstBrenner_MouseUp(Qt::MouseButton button, const QPoint &pos)
{
    frmMain *main = MainWindow();
    if (!main || button != Qt::RightButton)
        return;
    CDTrackListView *list = main->lstBrenner;
    const bool selected = list->selectionModel()->hasSelection();
    main->Menus.mnuBrennPlay->setEnabled(selected);
    main->Menus.mnuBrennDel->setEnabled(selected);
    // The two items follow the selection, but the menu opens only when the list has rows.
    if (list->rowCount() > 0)
        main->Menus.mnuPopBrenn->popup(list->viewport()->mapToGlobal(pos));
}

void ReorderCDTrack(qint32 from, qint32 to)
{
    frmMain *main = MainWindow();
    // Positions below 1, and a move of a track onto its own position, do nothing.
    if (!main || !hasComboSelection(*main) || from == to || from <= 0 || to <= 0)
        return;
    // A moved track refreshes the pane through the service's signal; a
    // refused move puts the dragged rows back.
    if (!cdImageService().moveTrack(SelectedCDNr(), from, to)) {
        logFailure("lstBrenner_DragDrop", CDPaneDb::lastError());
        FillCDList(main->lstBrenner);
    }
}

Qt::DropAction lstBrenner_OLEDragOver(const QMimeData *data, const QWidget *source)
{
    WriteLog(QStringLiteral("lstBrenner_OLEDragOver"));
    // Pane names count only in drags started here.
    const QString text = OwnDragName(data, source);
    // Drags from the category tree and the play list are refused here, as is any drag without a
    // pane name.
    if (!MainWindow() || text.isEmpty() || text == QLatin1String("treKategorie") || text == QLatin1String("lstPlay"))
        return Qt::IgnoreAction;
    if (text == QLatin1String("lstFiles")) {
        // From the file list, the drop is a copy only when a sound is selected there, and the drag
        // cursor is updated to match.
        const bool taken = FileListHasSelectedSound();
        UpdateFileListDragCursor(taken);
        return taken ? Qt::CopyAction : Qt::IgnoreAction;
    }
    // A drag from this list reorders it, so it is a move; a drag from any other named pane is a
    // copy.
    return text == QLatin1String("lstBrenner") ? Qt::MoveAction : Qt::CopyAction;
}

void lstBrenner_OLEDragDrop(const QMimeData *data, const QWidget *source, const QPoint &pos)
{
    frmMain *main = MainWindow();
    if (!main || !data || !source || !data->hasText())
        return;
    CDTrackListView *list = main->lstBrenner;
    const QString text = data->text();
    // The drag state is reset before any other check, so even a drop that changes nothing stops
    // StartDrag and disarms the press.
    main->StartDrag->stop();
    main->DragArmed = false;
    library().MissingFileWarned = false;
    clearDropHighlight(list);
    if (!hasComboSelection(*main))
        return;
    // A reorder needs both the row under the drop point and the chosen row, and dropping on empty
    // space does nothing. place() maps each view row to its stored position before ReorderCDTrack
    // is called.
    if (text == QLatin1String("lstBrenner") && source == list) {
        const int target = list->indexAt(pos).row();
        const int dragged = list->chosenRow();
        if (target >= 0 && dragged >= 0)
            ReorderCDTrack(list->tracks()->place(dragged).position, list->tracks()->place(target).position);
        return;
    }
    const QString key = SelectedCDKey();
    // Additions from the library panes go only to a selected image whose key number is positive,
    // and any other drag text is ignored.
    if ((text == QLatin1String("treKategorie") || text == QLatin1String("lstFiles")
         || text == QLatin1String("lstSearch"))
        && CDKeyNumber(key) > 0) {
        // The hit collection first takes the file list's current selection.
        if (text == QLatin1String("lstFiles") && library().colHits)
            library().colHits->SynchronizeSelection(ViewSelection(main->lstFiles));
        AddToCD(text, key);
        main->cmbCDs_Click();
    }
}

void mnuCDCopy_Click()
{
    frmMain *main = MainWindow();
    const qint32 cdNr = main ? treeImageNr(*main) : 0;
    if (cdNr <= 0)
        return;
    QString tokens;
    // Each track of the image adds one token. An image without tracks still puts the bare prefix
    // on the clipboard.
    CDImagesDb::visitTracks(cdNr,
                            [&tokens](const CDTrackRow &row) { tokens += trackToken(row.file.Path, row.file.Nr); });
    QGuiApplication::clipboard()->setText(QLatin1String(CDFilesPrefix) + tokens);
}

void mnuCDFileCopy_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    QString tokens;
    for (const HitEntry &entry : main->lstFiles->selectedEntries()) {
        const QString path = entry.sound ? entry.sound->path() : QString();
        // Entries without a sound, with an empty path, or whose path has no library file number
        // are left out.
        if (const std::optional<qint32> nr = path.isEmpty() ? std::nullopt : LibraryDb::fileNumberByPath(path))
            tokens += trackToken(path, *nr);
    }
    QGuiApplication::clipboard()->setText(QLatin1String(CDFilesPrefix) + tokens);
}

void mnuCDPaste_Click()
{
    frmMain *main = MainWindow();
    const qint32 cdNr = main ? treeImageNr(*main) : 0;
    if (cdNr <= 0)
        return;
    const QList<qint32> files = pastedFiles(QGuiApplication::clipboard()->text());
    if (files.isEmpty())
        return;
    const CdImageService::Appended appended = cdImageService().appendTracks(cdNr, files);
    // Refused tracks are reported even when the append as a whole succeeded. A failed append is
    // logged with -1 and leaves the clipboard as it is.
    if (appended.refused)
        ShowTracksRefused();
    if (!appended.ok) {
        logFailure("mnuCDPaste_Click", -1);
        return;
    }
    // The clipboard is emptied after a successful paste, so a second paste finds nothing to add.
    QGuiApplication::clipboard()->clear();
    main->ListFiles_Load();
}

void mnuCDFileDel_Click()
{
    frmMain *main = MainWindow();
    const qint32 cdNr = main ? treeImageNr(*main) : 0;
    if (cdNr <= 0)
        return;
    // Playback stops before anything else, even when nothing ends up removed.
    mnuPStop_Click();
    QList<CDTrackPlace> places;
    for (const HitEntry &entry : main->lstFiles->selectedEntries()) {
        // Only entries with a sound add their position and ID.
        if (entry.sound)
            places.append({entry.sound->Position(), entry.sound->ID()});
    }
    if (places.isEmpty())
        return;
    RemoveTracksFromCD(places, false, cdNr);
    main->ListFiles_Load();
}

void AddSelectionToCD(const QString &source, AddTarget target)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    // The hit collection takes the file list's selection before the target image is chosen.
    if (source == QLatin1String("lstFiles") && library().colHits)
        library().colHits->SynchronizeSelection(ViewSelection(main->lstFiles));
    switch (target) {
    case AddTarget::CurrentImage:
        break;
    case AddTarget::ChosenImage:
        // When ChooseCDImage returns false, nothing is added.
        if (!ChooseCDImage())
            return;
        break;
    case AddTarget::NewImage: {
        // Whether a new image was made is judged by currentCD changing; if it stays the same,
        // nothing is added.
        const QString before = cdImageState().currentCD;
        NewCDImage();
        if (cdImageState().currentCD == before)
            return;
        break;
    }
    }
    // Every target then adds to whatever image the combo now selects.
    if (!hasComboSelection(*main))
        return;
    AddToCD(source, SelectedCDKey());
    main->cmbCDs_Click();
}

void mnuCDProp_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    const QTreeWidgetItem *node = main->treKategorie->currentItem();
    const qint32 cdNr = treeImageNr(*main);
    // A node whose text equals LoadText(7002) is skipped as well.
    if (!node || cdNr <= 0 || node->text(0) == LoadText(7002))
        return;
    frmPropCD window(node->text(0), cdNr, main);
    // The properties window runs modally and is destroyed when this function returns.
    ShowModal(&window);
}

bool NewCDImage()
{
    const std::optional<qint32> nr = CreateCDImage();
    // If no image was created, nothing else changes and false is returned.
    if (!nr)
        return false;
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(*nr);
    frmMain *main = MainWindow();
    if (main && image) {
        // The new node goes under the archive node, keyed and iconed as an image, when that node
        // is found; the combo is reloaded either way.
        if (QTreeWidgetItem *parent = FindNode(main->treKategorie, LoadText(7002))) {
            auto *node = new QTreeWidgetItem(parent, {image->Name});
            SetItemKey(node, CDImageNodeKey(*nr));
            SetItemImage(node, QStringLiteral("cd"));
            main->treKategorie->scrollToItem(node);
        }
    }
    LoadCDCombo();
    return true;
}

void DeleteCDImageNode()
{
    frmMain *main = MainWindow();
    QTreeWidgetItem *node = main ? main->treKategorie->currentItem() : nullptr;
    const QString key = ItemKey(node);
    const qint32 nr = CDKeyNumber(key);
    // Only an archived image's node: never a category, never the current CD.
    if (node && key.startsWith(QLatin1String("CD:")) && nr > CurrentCDNr
        && MessageBox(LoadText(4043), MsgButtons::OkCancel, MsgIcon::Question, LoadText(4044)) == MsgAnswer::Ok
        && cdImageService().deleteImage(nr)) {
        QTreeWidget *tree = main->treKategorie;
        // Deleting the item also removes it from the tree. The selection then moves to the archive
        // node, and the file list and hit collection are emptied.
        delete node;
        if (QTreeWidgetItem *archive = FindNode(tree, LoadText(7002))) {
            tree->setCurrentItem(archive);
            archive->setExpanded(true);
            tree->scrollToItem(archive);
        }
        main->lstFiles->entries()->clear();
        if (library().colHits)
            library().colHits->Clear();
    }
    // The combo is reloaded whether or not anything was deleted.
    LoadCDCombo();
}

void CD_Loeschen()
{
    // The player's own stop: the play list too, whatever plays.
    mnuPStop_Click();
    const QString key = SelectedCDKey();
    // A missing selection or anything but Ok returns after playback has already stopped.
    if (key.isEmpty()
        || MessageBox(LoadText(4085), MsgButtons::OkCancel, MsgIcon::Question, LoadText(4086)) != MsgAnswer::Ok)
        return;
    const qint32 nr = CDKeyNumber(key);
    // Deleting the current image also clears CDBurnedFlag.
    if (cdImageService().deleteImage(nr) && nr == CurrentCDNr)
        cdImageState().CDBurnedFlag = false;
    frmMain *main = MainWindow();
    main->LoadControls();
    // After the reload the first image is selected, or none if the combo is empty.
    main->cmbCDs->setCurrentIndex(main->cmbCDs->count() > 0 ? 0 : -1);
    main->cmbCDs_Click();
}

void ConnectCDPane(frmMain &main)
{
    auto *events = new CDPaneEvents(&main);
    CDTrackListView *list = main.lstBrenner;
    list->installEventFilter(events);
    // Keys reach the filter through the list and mouse and drag events through its viewport, so
    // both get the filter and both accept drops.
    list->viewport()->installEventFilter(events);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->setMouseTracking(true);
    main.txtCDName->installEventFilter(events);
    InstallNameKeyFilter(main.txtCDName);
    main.lblInfo[0]->installEventFilter(events);
    // Click focus lets picInfo take focus from a mouse click, but not from Tab.
    main.picInfo->setFocusPolicy(Qt::ClickFocus);
    // The pane follows every stored change of the image it shows.
    QObject::connect(&cdImageService(), &CdImageService::imageChanged, &main, [&main](qint32 nr) {
        if (nr == SelectedCDNr())
            main.cmbCDs_Click();
    });
    // The figures count the pauses the CD's options ask for.
    QObject::connect(&cdImageService(), &CdImageService::optionsChanged, &main, [](qint32 nr) {
        if (nr == SelectedCDNr())
            ShowCDTimes();
    });
    QObject::connect(&cdImageService(), &CdImageService::paneRefreshRequested, &main, [&main] {
        // The pane is refilled only while this window is still the main window.
        if (MainWindow() == &main)
            FillCDList(main.lstBrenner);
    });

    // A toggled check box stores its row's state through lstBrenner_ItemCheck.
    QObject::connect(list->tracks(), &CDTrackListModel::checkToggled, &main,
                     [](int row) { lstBrenner_ItemCheck(row); });
    QObject::connect(list, &QTreeView::doubleClicked, &main, [&main] {
        // A double-click makes the list the active pane before playback starts.
        main.ActivePane = main.lstBrenner;
        mnuPStart_Click();
    });

    const MainMenus &m = main.Menus;
    QObject::connect(m.mnuCDPspeich, &QAction::triggered, &main, [] { CD_Speichern(QString()); });
    QObject::connect(m.mnuCDPloesch, &QAction::triggered, &main, [] { CD_Loeschen(); });
    QObject::connect(m.mnuCDumb, &QAction::triggered, &main, [] { CD_Rename(); });
    QObject::connect(m.mnuCDBrenn, &QAction::triggered, &main, [] { burnCD(); });
    // The item has toggled itself already; the command decides.
    QObject::connect(m.mnuTestMode, &QAction::triggered, &main, [&main](bool checked) {
        // The item goes back to its state before the click, and mnuTestMode_Click then sets it.
        main.Menus.mnuTestMode->setChecked(!checked);
        mnuTestMode_Click();
    });
    QObject::connect(m.mnuText2Datei, &QAction::triggered, &main, [] { mnuText2Datei_Click(); });
    QObject::connect(m.mnuText2Clip, &QAction::triggered, &main, [] { mnuText2Clip_Click(); });

    QObject::connect(m.mnuBrennPlay, &QAction::triggered, &main, [] { mnuPStart_Click(); });
    QObject::connect(m.mnuBrennDel, &QAction::triggered, &main, [] { mnuBrennDel_Click(); });
    QObject::connect(m.mnuBrennNormal[0], &QAction::triggered, &main, [] { mnuBrennNormal_Click(0); });
    QObject::connect(m.mnuBrennNormal[1], &QAction::triggered, &main, [] { mnuBrennNormal_Click(1); });

    QObject::connect(m.mnuCDNew, &QAction::triggered, &main, [] { NewCDImage(); });
    QObject::connect(m.mnuCDRen, &QAction::triggered, &main, [&main] { main.mnuKatRen_Click(); });
    QObject::connect(m.mnuCDDel, &QAction::triggered, &main, [] { DeleteCDImageNode(); });
    QObject::connect(m.mnuCDCopy, &QAction::triggered, &main, [] { mnuCDCopy_Click(); });
    QObject::connect(m.mnuCDPaste, &QAction::triggered, &main, [] { mnuCDPaste_Click(); });
    QObject::connect(m.mnuCD2CD, &QAction::triggered, &main,
                     [] { AddSelectionToCD(QStringLiteral("treKategorie"), AddTarget::CurrentImage); });
    QObject::connect(m.mnuCD2CDProf, &QAction::triggered, &main,
                     [] { AddSelectionToCD(QStringLiteral("treKategorie"), AddTarget::ChosenImage); });
    QObject::connect(m.mnuCDProp, &QAction::triggered, &main, [] { mnuCDProp_Click(); });
    // The category pop-up adds the selected category the same way.
    QObject::connect(m.mnuKat2CD, &QAction::triggered, &main,
                     [] { AddSelectionToCD(QStringLiteral("treKategorie"), AddTarget::CurrentImage); });
    QObject::connect(m.mnuKat2CDProf, &QAction::triggered, &main,
                     [] { AddSelectionToCD(QStringLiteral("treKategorie"), AddTarget::ChosenImage); });

    // The three file-list adds differ only in their target, and each one reloads the file list
    // afterwards.
    const std::pair<QAction *, AddTarget> fileAdds[] = {{m.mnuCDFile2CD, AddTarget::CurrentImage},
                                                        {m.mnuCDFile2CDProf, AddTarget::ChosenImage},
                                                        {m.mnuCDFile2NewCDProf, AddTarget::NewImage}};
    for (const auto &[item, target] : fileAdds) {
        // A plain copy of the target, which the lambda captures by value.
        const AddTarget where = target;
        QObject::connect(item, &QAction::triggered, &main, [&main, where] {
            AddSelectionToCD(QStringLiteral("lstFiles"), where);
            main.ListFiles_Load();
        });
    }
    QObject::connect(m.mnuCDFileCopy, &QAction::triggered, &main, [] { mnuCDFileCopy_Click(); });
    QObject::connect(m.mnuCDFilePaste, &QAction::triggered, &main, [] { mnuCDPaste_Click(); });
    QObject::connect(m.mnuCDFileDel, &QAction::triggered, &main, [] { mnuCDFileDel_Click(); });
    QObject::connect(m.mnuCDFileProp, &QAction::triggered, &main, [] { ShowFileProperties(); });
}
