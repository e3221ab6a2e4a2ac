// The category tree: mouse, keyboard, focus and renaming.
#include "ui/cdimages/cdpanelists.h"
#include "ui/mainwindow/mainwindow.h"

#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "core/debuglog.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/categories.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categorytree.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/cdpane.h"
#include "ui/mainwindow/dragdrop.h"

#include <QApplication>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The number a key carries from its 4th character: its leading digits, 0
// when there are none (Val).
qint32 leadingNumber(const QString &key)
{
    // Reads digits from index 3 on and stops at the first non-digit or once value reaches
    // 100000000; this keeps value * 10 + 9 far below the qint32 limit. For example, "Nr:42x" gives
    // 42 and "Nr:" gives 0.
    qint32 value = 0;
    for (qsizetype i = 3; i < key.size() && key.at(i).isDigit() && value < 100000000; ++i)
        value = value * 10 + key.at(i).digitValue();
    return value;
}

bool isCDImageNode(const QTreeWidgetItem *node)
{
    // A CD image is any child of the node whose key is text 7002.
    return node && node->parent() && ItemKey(node->parent()) == LoadText(7002);
}

} // namespace

// Handles the tree viewport's events; returning true consumes an event, so Qt's own press and
// release handling is replaced, while moves still reach the view.
bool frmMain::treeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        QTreeWidgetItem *node = treKategorie->itemAt(pos);
        // The expand arrow keeps its own behaviour.
        if (node && pos.x() < treKategorie->visualItemRect(node).left())
            return false;
        treKategorie_MouseDown(mouse->button(), pos);
        // The press is consumed, so Qt does not change the selection; treKategorie_MouseDown does
        // that itself.
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        treKategorie_MouseMove(mouse->buttons(), mouse->position().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        treKategorie_MouseUp(mouse->button(), mouse->position().toPoint());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QPoint pos = drag->position().toPoint();
        QWidget *source = qobject_cast<QWidget *>(drag->source());
        // Only our own widgets count: file managers send text too.
        if (!source) {
            drag->ignore();
            return true;
        }
        // A node dragged within the tree uses the internal check; every other own widget goes
        // through OwnDragName and the OLE path.
        if (source == treKategorie) {
            if (treKategorie_DragOver(source, pos))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        const QString name = OwnDragName(drag->mimeData(), drag->source());
        // An empty drag name is passed as "no text", which makes treKategorie_OLEDragOver refuse
        // the drag.
        const Qt::DropAction action = treKategorie_OLEDragOver(!name.isEmpty(), drag->proposedAction(), pos);
        if (name == QLatin1String("lstFiles"))
            UpdateFileListDragCursor(action != Qt::IgnoreAction);
        if (action == Qt::IgnoreAction) {
            drag->ignore();
        } else {
            drag->setDropAction(action);
            drag->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        setDropHighlight(nullptr);
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QWidget *source = qobject_cast<QWidget *>(drop->source());
        const QPoint pos = drop->position().toPoint();
        if (source == treKategorie)
            treKategorie_DragDrop(source, pos);
        else
            treKategorie_OLEDragDrop(OwnDragName(drop->mimeData(), source), pos);
        // The highlight is cleared and the drop accepted whether or not a handler acted on it.
        setDropHighlight(nullptr);
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Every viewport event goes to treeEvent, and its answer decides whether the event is
    // consumed.
    if (watched == treKategorie->viewport())
        return treeEvent(event);
    // Focus sets ActivePane: cmbCDs counts as the lstBrenner pane, and focus on any other watched
    // widget leaves it unchanged.
    if (event->type() == QEvent::FocusIn) {
        if (watched == treKategorie)
            treKategorie_GotFocus();
        else if (watched == lstFiles)
            ActivePane = lstFiles;
        else if (watched == lstBrenner || watched == cmbCDs)
            ActivePane = lstBrenner;
        // The Edit menu and its keys follow the focus at once, not at the
        // next tick: a key pressed right after Tab acts on the new pane.
        PrepareEditMenu();
    }
    // Delete on the tree widget is consumed and passed on as code 46, the only code
    // treKategorie_KeyDown acts on.
    if (watched == treKategorie && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        treKategorie_KeyDown(46);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::treKategorie_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    QTreeWidgetItem *node = treKategorie->itemAt(pos);
    if (!node)
        return;
    ActivePane = treKategorie;
    QTreeWidgetItem *selected = treKategorie->currentItem();
    // Any left press while a node is selected arms a drag; a left press on the node that is
    // already selected also arms a rename for the release and changes nothing else.
    if (button == Qt::LeftButton && selected) {
        DragArmed = true;
        if (ItemKey(node) == ItemKey(selected)) {
            EditOnRelease = true;
            return;
        }
    }
    // Changing the current item fires currentItemChanged, which connectCommands routes to
    // treKategorie_NodeClick to load the list.
    treKategorie->setCurrentItem(node);
    // Only a category becomes current: new categories and pastes go there.
    const QString key = ItemKey(node);
    // CD image nodes set currentCategory to 0, as do keys with no digits from the fourth character
    // on; for example "Nr:12" sets 12.
    const qint32 number = isCDImageNode(node) ? 0 : leadingNumber(key);
    library().currentCategory = number;
    WriteLog(QStringLiteral("set currentCategory to ") + QString::number(number));
}

void frmMain::treKategorie_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The list is emptied first, so a root node or a key that is not numeric leaves it empty.
    lstFiles->entries()->clear();
    if (!node->parent())
        return;
    const QString key = ItemKey(node);
    bool numeric = false;
    // toInt needs the whole rest to be numeric: "Nr:12" gives 12, but "Nr:12a" fails here, unlike
    // with leadingNumber.
    const qint32 number = key.mid(3).toInt(&numeric);
    if (!numeric)
        return;
    if (isCDImageNode(node)) {
        cdImageState().ShownCDNr = number;
        ShowCDInFileList();
        return;
    }
    library().currentCategory = number;
    LoadHitCollection();
}

void frmMain::treKategorie_MouseMove(Qt::MouseButtons buttons, const QPoint &pos)
{
    // Only the first move after an armed left press can start a drag; DragArmed is cleared at
    // once, so later moves do nothing.
    if (!(buttons & Qt::LeftButton) || !DragArmed)
        return;
    DragArmed = false;
    QTreeWidgetItem *node = treKategorie->itemAt(pos);
    if (!node)
        return;
    treKategorie->setCurrentItem(node);
    const QString key = ItemKey(node);
    // Roots, category 1 and CD images become selected but are not dragged, and their pending
    // rename stays armed.
    if (!node->parent() || key == CategoryNodeKey(1) || isCDImageNode(node))
        return;
    // A drag is not a rename.
    EditOnRelease = false;
    ExecPaneDrag(treKategorie, QStringLiteral("treKategorie"));
    DragArmed = false;
}

void frmMain::treKategorie_MouseUp(Qt::MouseButton button, const QPoint &pos)
{
    // Every release stops StartDrag and disarms the drag, so a drag can only begin between a press
    // and its release.
    StartDrag->stop();
    DragArmed = false;
    QTreeWidgetItem *selected = treKategorie->currentItem();
    if (!selected)
        return;
    // A rename starts only on a left release after a press on the already selected node, with no
    // drag in between.
    if (button == Qt::LeftButton && EditOnRelease) {
        EditOnRelease = false;
        startNodeRename(selected);
        return;
    }
    EditOnRelease = false;
    PrepareEditMenu();
    if (button == Qt::RightButton) {
        // The CD root and the CD images get the CD popup; every other node, including the library
        // root, gets the category popup.
        const bool cdNode = ItemKey(selected) == LoadText(7002) || isCDImageNode(selected);
        QMenu *menu = cdNode ? Menus.mnuPopCD : Menus.mnuPopKat;
        menu->popup(treKategorie->viewport()->mapToGlobal(pos));
    }
}

void frmMain::treKategorie_KeyDown(int key)
{
    if (key != 46)
        return;
    QTreeWidgetItem *node = treKategorie->currentItem();
    // CD nodes go to CD image deletion; all other nodes go through mnuKatDel_Click, which refuses
    // anything that is not a category with a message.
    if (ItemKey(node) == LoadText(7002) || isCDImageNode(node))
        DeleteCDImageNode();
    else
        mnuKatDel_Click();
}

void frmMain::treKategorie_GotFocus()
{
    ActivePane = treKategorie;
}

void frmMain::startNodeRename(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The node becomes editable only when a rename starts; m_renamingNode lets the itemChanged
    // handler tell the end of an edit from other changes.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_renamingNode = node;
    treKategorie->editItem(node, 0);
}

void frmMain::mnuKatRen_Click()
{
    startNodeRename(treKategorie->currentItem());
}

void frmMain::treKategorie_AfterLabelEdit(QTreeWidgetItem *node, const QString &newText)
{
    WaitTimer();
    // The name is sanitized, cut to 255 characters and written back with signals blocked, so
    // writing it back raises no itemChanged.
    const QString text = SanitizeName(newText).left(255);
    {
        const QSignalBlocker quiet(treKategorie);
        node->setText(0, text);
    }
    const QString key = ItemKey(node);
    // An empty name reloads the controls, just as a refused name does.
    if (text.isEmpty()) {
        LoadControls();
        return;
    }
    // Category 1 and the two root nodes cannot be renamed: the user gets a message and the
    // controls reload.
    if (key == CategoryNodeKey(1) || key == LoadText(7001) || key == LoadText(7002)) {
        MessageBox(LoadText(4068), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        LoadControls();
        return;
    }
    if (isCDImageNode(node)) {
        // CD images are renamed through RenameCDImageNode, and the CD combo then reloads to show
        // the new name.
        RenameCDImageNode(node, text);
        cmbCDs_Load();
        return;
    }
    // Renamed, the tree follows the library's signal; a refused name puts
    // the old one back.
    if (libraryService().renameCategory(CategoryNumber(key), text) != LibraryService::NameResult::Done)
        LoadControls();
}
