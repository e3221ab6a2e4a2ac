/*
 * Implements the two-tree frame shared by the import and export windows. Each TransferTree accepts
 * only drags that carry MimeType and come from its partner tree. While such a drag moves, the node
 * under the pointer is highlighted, expanded and scrolled into view, and a drop reaches the
 * dropped callback through a zero-delay timer. TransferWindow builds both trees, orders them by
 * the import flag and runs copies through its FileCopier. While a copy is busy, the close button,
 * Escape and closing the window cancel the copy instead of closing. The trees are filled by
 * loadTrees, not by the constructor.
 */
#include "ui/library/transferwindow.h"

#include "core/messagebox.h"
#include "core/texts.h"
#include "ui/core/formtexts.h"
#include "ui/core/itemkeys.h"
#include "ui/core/taggedcontrol.h"
#include "ui/core/windowroutines.h"
#include "ui/library/categorytree.h"
#include "ui/library/filetree.h"
#include "ui/mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

const char *const TransferTree::MimeType = "application/x-quillora-transfer";

TransferTree::TransferTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

QTreeWidgetItem *TransferTree::dropHighlight() const
{
    // A persistent index turns invalid when its node is removed, so a deleted highlighted node
    // yields null rather than a dangling pointer.
    return m_highlight.isValid() ? itemFromIndex(m_highlight) : nullptr;
}

void TransferTree::setDropHighlight(QTreeWidgetItem *node)
{
    // The old node loses its tint before the new one is stored, so at most one node is tinted at a
    // time.
    if (QTreeWidgetItem *old = dropHighlight())
        old->setBackground(0, QBrush());
    m_highlight = node ? QPersistentModelIndex(indexFromItem(node)) : QPersistentModelIndex();
    if (node)
        node->setBackground(0, palette().highlight().color().lighter(160));
}

QStringList TransferTree::mimeTypes() const
{
    return {QLatin1String(MimeType)};
}

QMimeData *TransferTree::mimeData(const QList<QTreeWidgetItem *> &) const
{
    auto *mime = new QMimeData;
    // The payload is empty: the format and the drag source are all that fromPartner checks.
    mime->setData(QLatin1String(MimeType), QByteArray());
    return mime;
}

bool TransferTree::fromPartner(const QDropEvent *event) const
{
    // All three must hold: a partner is set, the event's source is that widget, and the private
    // format is present. A drag from any other widget or application is ignored.
    return m_partner && event->source() == m_partner && event->mimeData()->hasFormat(QLatin1String(MimeType));
}

void TransferTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (fromPartner(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TransferTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (!fromPartner(event)) {
        event->ignore();
        return;
    }
    // Over empty space itemAt gives null, which clears the highlight. Over a node, the node is
    // expanded and scrolled to, together with the node above it.
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    setDropHighlight(node);
    if (node) {
        node->setExpanded(true);
        scrollToItem(node);
        if (QTreeWidgetItem *before = itemAbove(node))
            scrollToItem(before);
    }
    event->acceptProposedAction();
}

void TransferTree::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropHighlight(nullptr);
    QTreeWidget::dragLeaveEvent(event);
}

void TransferTree::dropEvent(QDropEvent *event)
{
    if (!fromPartner(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The target is held as a persistent index, so a node removed before the timer fires arrives
    // as a null target. The context object this keeps the call from running if the tree is
    // destroyed first.
    QPersistentModelIndex target(indexAt(event->position().toPoint()));
    // The copy waits for its worker: it runs once the drag has returned.
    QTimer::singleShot(0, this, [this, target] {
        if (dropped)
            dropped(target.isValid() ? itemFromIndex(target) : nullptr);
    });
}

void TransferTree::startDrag(Qt::DropActions supportedActions)
{
    // With no canDrag callback no drag ever starts. Otherwise the current item decides.
    if (canDrag && canDrag(currentItem()))
        QTreeWidget::startDrag(supportedActions);
}

TransferWindow::TransferWindow(const char *name, const char *captionTag, const char *closeTag, bool import,
                               QWidget *parent)
    : QDialog(parent)
    , m_import(import)
{
    setObjectName(QLatin1String(name));
    setProperty("Tag", QLatin1String(captionTag));
    treFiles = TaggedControl<TransferTree>(this, "treFiles");
    treKategorie = TaggedControl<TransferTree>(this, "treKategorie");
    Animation = TaggedControl<QProgressBar>(this, "Animation");
    // A range of 0..0 makes the bar a busy indicator with no percentage.
    Animation->setRange(0, 0);
    Animation->setTextVisible(false);
    Animation->setVisible(false);
    CancelButton = TaggedControl<QPushButton>(this, "CancelButton", closeTag);
    CancelButton->setAutoDefault(false);

    auto *trees = new QHBoxLayout;
    // Import puts the file-system tree first and the library tree second; export swaps the two.
    trees->addWidget(import ? static_cast<QWidget *>(treFiles) : treKategorie);
    trees->addWidget(import ? static_cast<QWidget *>(treKategorie) : treFiles);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Animation, 1);
    bottom->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(trees, 1);
    layout->addLayout(bottom);
    resize(640, 420);

    // The partners are set crosswise, so each tree accepts drops only from the other.
    treFiles->setPartner(treKategorie);
    treKategorie->setPartner(treFiles);
    FollowFolderExpansion(treFiles);
    connect(treFiles, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { FileTreeNodeClick(treFiles, node, m_import); });
    connect(treKategorie, &QTreeWidget::itemClicked, this,
            [](QTreeWidgetItem *node) { node->setExpanded(!node->isExpanded()); });
    connect(CancelButton, &QPushButton::clicked, this, &TransferWindow::CancelButton_Click);
}

void TransferWindow::loadTrees(int treeFlags)
{
    if (frmMain *main = MainWindow())
        setWindowIcon(main->windowIcon());
    ApplyFormTexts(this);
    CenterOver(this, MainWindow());
    AddDriveNodes(treFiles, m_import);
    LoadCategoryTree(treKategorie, treeFlags);
    if (QTreeWidgetItem *root = treKategorie->topLevelItem(0)) {
        root->setExpanded(true);
        treKategorie->setCurrentItem(root);
        treKategorie->scrollToItem(root);
    }
}

void TransferWindow::CancelButton_Click()
{
    // While a copy runs, the button only cancels it; the window closes on a click when no copy is
    // running.
    if (m_copier.busy())
        m_copier.cancel();
    else
        QDialog::reject();
}

void TransferWindow::reject()
{
    // Escape takes the same path, so during a copy it cancels the copy instead of closing.
    CancelButton_Click();
}

void TransferWindow::closeEvent(QCloseEvent *event)
{
    if (m_copier.busy()) {
        m_copier.cancel();
        // Ignoring the event keeps the window open while the cancelled copy winds down.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TransferWindow::copyShowingProgress(const QString &source, const QString &target, bool replace, CopyDone done)
{
    // The handler is in place before start is called. SingleShotConnection removes it after the
    // first copied signal, and the context this drops it if the window is gone.
    const QMetaObject::Connection ended = connect(
        &m_copier, &FileCopier::copied, this,
        [this, done](FileCopier::Outcome outcome, const QString &error) {
            Animation->setVisible(false);
            done(outcome, error);
        },
        Qt::SingleShotConnection);
    if (!m_copier.start(source, target, replace)) {
        // A refused start leaves no pending handler, reports Failed to done at once, and never
        // shows the indicator.
        disconnect(ended);
        done(FileCopier::Failed, QStringLiteral("a copy is running"));
        return;
    }
    Animation->setVisible(true);
}

bool CheckSourceFile(const QString &path)
{
    if (QFileInfo(path).isFile())
        return true;
    // The path is placed between texts 4077 and 4078 in an exclamation box with an Ok button.
    MessageBox(LoadText(4077) + path + LoadText(4078), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

void ShowCopyFailure(const QString &target)
{
    MessageBox(LoadText(6001) + QStringLiteral(": \"") + target + QLatin1Char('"'), MsgButtons::Ok,
               MsgIcon::Exclamation);
}
