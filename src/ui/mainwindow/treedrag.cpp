// Dragging onto the category tree: categories moved with the mouse, and
// entries dropped from the file list or the search window.
#include "ui/cdimages/cdpanelists.h"
#include "ui/mainwindow/mainwindow.h"

#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "library/categories.h"
#include "library/hitcollection.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "ui/cdimages/addtocd.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categoryactions.h"
#include "ui/library/categorytree.h"
#include "ui/library/libraryviews.h"
#include "ui/library/searchwindow.h"

#include <QTimer>
#include <QTreeWidget>

namespace {

bool isRoot(const QTreeWidgetItem *node)
{
    return node && !node->parent();
}

bool isCDImage(const QTreeWidgetItem *node)
{
    return node && node->parent() && ItemKey(node->parent()) == LoadText(7002);
}

} // namespace

void frmMain::setDropHighlight(QTreeWidgetItem *node)
{
    if (m_dropHighlight.isValid())
        treKategorie->model()->setData(m_dropHighlight, QVariant(), Qt::BackgroundRole);
    m_dropHighlight = QPersistentModelIndex();
    if (!node)
        return;
    m_dropHighlight = QPersistentModelIndex(treKategorie->indexFromItem(node));
    treKategorie->model()->setData(m_dropHighlight, palette().color(QPalette::Highlight).lighter(160),
                                   Qt::BackgroundRole);
}

bool frmMain::treKategorie_DragOver(QWidget *source, const QPoint &pos)
{
    if (!IsCategoryNode(treKategorie->currentItem()) || source == lstBrenner
        || (source && source->objectName() == QLatin1String("lstPlay")))
        return false;
    QTreeWidgetItem *node = treKategorie->itemAt(pos);
    if (!node)
        return false;
    setDropHighlight(node);
    if (!IsCategoryNode(node))
        return false;
    node->setExpanded(true);
    treKategorie->scrollToItem(node);
    return true;
}

void frmMain::treKategorie_DragDrop(QWidget *, const QPoint &pos)
{
    StartDrag->stop();
    DragArmed = false;
    QTreeWidgetItem *moved = treKategorie->currentItem();
    QTreeWidgetItem *target = treKategorie->itemAt(pos);
    setDropHighlight(nullptr);
    if (!moved || !target)
        return;
    const QString movedKey = ItemKey(moved);
    if (!movedKey.startsWith(QLatin1String("Nr:")) || movedKey == CategoryNodeKey(1) || target == moved
        || !IsCategoryNode(moved) || !IsCategoryNode(target) || IsAncestorNode(target, movedKey))
        return;
    const QString targetNr =
        ItemKey(target) == LoadText(7001) ? QStringLiteral("0") : QString::number(CategoryNumber(ItemKey(target)));
    qint32 survivor = CategoryNumber(movedKey);
    MoveCat2Cat(targetNr, QString::number(survivor), &survivor);
    // The category that holds the entries now is selected and shown.
    library().currentCategory = survivor;
    rebuildTree(CategoryNodeKey(survivor));
    LoadHitCollection();
}

Qt::DropAction frmMain::treKategorie_OLEDragOver(bool hasText, Qt::DropAction proposed, const QPoint &pos)
{
    if (!hasText)
        return Qt::IgnoreAction;
    QTreeWidgetItem *node = treKategorie->itemAt(pos);
    setDropHighlight(node);
    // A root, or the space below the last node, takes nothing.
    if (!node || isRoot(node)) {
        DropTargetKind = 3;
        return Qt::IgnoreAction;
    }
    node->setExpanded(true);
    treKategorie->scrollToItem(node);
    DropTargetKind = isCDImage(node) ? 2 : 1;
    // Entries move into a category and are copied onto a CD image, and the
    // drag cursor shows which (DropTargetKind). The drag itself stays a copy
    // whatever the target, so that no file manager moves library files.
    return proposed == Qt::IgnoreAction ? Qt::IgnoreAction : Qt::CopyAction;
}

void frmMain::treKategorie_OLEDragDrop(const QString &sourceName, const QPoint &pos)
{
    if (sourceName != QLatin1String("lstFiles") && sourceName != QLatin1String("lstSearch"))
        return;
    StartDrag->stop();
    DragArmed = false;
    QTreeWidgetItem *target = treKategorie->itemAt(pos);
    setDropHighlight(nullptr);
    if (!target || isRoot(target))
        return;
    const QString key = ItemKey(target);
    if (isCDImage(target)) {
        AddToCD(sourceName, key);
        // The pane may show that image, and the CD-full window changed totals.
        RefreshCDPane();
        cdImageState().ShownCDNr = CategoryNumber(key.mid(3));
        {
            const QSignalBlocker quiet(treKategorie);
            treKategorie->setCurrentItem(target);
        }
        ShowCDInFileList();
        return;
    }
    const qint32 category = CategoryNumber(key);
    if (category <= 0)
        return;
    {
        const QSignalBlocker quiet(treKategorie);
        treKategorie->setCurrentItem(target);
    }
    if (sourceName == QLatin1String("lstFiles")) {
        if (const HitCollectionPtr hits = library().colHits)
            MoveSelectionToCategory(*hits, category, lstFiles);
        return;
    }
    // The list shows the target from now on and reloads once the files are
    // there; it reloads anyway when the move failed.
    library().currentCategory = category;
    QList<qint32> numbers;
    for (const FileRow &file : SearchSelectionFiles())
        numbers.append(file.Nr);
    if (!libraryService().moveEntries(numbers, {}, category))
        LoadHitCollection();
}
