/*
 * Builds the category tree widget from the stored categories. It has a top node for categories, a
 * fixed node for category 1, each category under its parent, optionally each category's files, and
 * optionally a top node that lists CD images. CategoryBuild holds one build's rows grouped by
 * parent, plus the set of numbers already placed, so each category gets only one node. The node
 * keys set here are what FindNode, IsAncestorNode and IsCategoryNode later match on:
 * CategoryNodeKey values, file paths, and the top nodes' texts.
 */
#include "ui/library/categorytree.h"

#include "core/texts.h"
#include "library/categorypicture.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The categories of one tree build, grouped by parent in name order. A
// category is placed once: parents pointing at themselves or forming a
// cycle cannot make the build loop.
class CategoryBuild {
public:
    CategoryBuild(QTreeWidget *tree, int flags)
        : m_tree(tree)
        , m_flags(flags)
    {
        // Every category is read once; m_all keeps the rows for the orphan pass.
        m_all = LibraryDb::categoriesByName();
        for (const CategoryRow &row : m_all)
            m_children[row.Parent].append(row);
    }

    void addChildren(QTreeWidgetItem *parentNode, qint32 parent)
    {
        // Children of one parent come in the order they were read.
        const QList<CategoryRow> children = m_children.value(parent);
        for (const CategoryRow &row : children)
            place(parentNode, row);
    }

    // Categories whose parent is missing or lies in a cycle: top level.
    void addOrphans(QTreeWidgetItem *root)
    {
        // Rows already placed are skipped, so only unreached ones land at the top. Example: with 5
        // under parent 6 and 6 under parent 5, if 5 comes first it goes to the top and 6 goes
        // under it, and place stops when it meets 5 again.
        for (const CategoryRow &row : std::as_const(m_all))
            place(root, row);
    }

    void addFiles(QTreeWidgetItem *categoryNode, qint32 category)
    {
        LibraryDb::visitCategoryFiles(category, QString(), [&](const FileRow &row) {
            auto *node = new QTreeWidgetItem(categoryNode, QStringList{row.Title});
            // File nodes are keyed by their path.
            SetItemKey(node, row.Path);
            SetItemImage(node, row.TypeMP3 ? QStringLiteral("mp3") : QStringLiteral("wav"));
        });
    }

private:
    // A category's node, then its sub-categories, then its files.
    void place(QTreeWidgetItem *parentNode, const CategoryRow &row)
    {
        if (m_placed.contains(row.Nr))
            return;
        // The number is marked before recursing, so a cycle meets the mark and stops.
        m_placed.insert(row.Nr);
        QTreeWidgetItem *node = addNode(parentNode, row);
        addChildren(node, row.Nr);
        if (m_flags & TreeWithFiles)
            addFiles(node, row.Nr);
    }

    QTreeWidgetItem *addNode(QTreeWidgetItem *parentNode, const CategoryRow &row)
    {
        auto *node = new QTreeWidgetItem(parentNode, QStringList{row.Name});
        SetItemKey(node, CategoryNodeKey(row.Nr));
        SetItemImage(node, GetCategoryImage(row.Icon));
        // The current category is selected, expanded and scrolled into view as it is built.
        if (row.Nr == library().currentCategory) {
            node->setSelected(true);
            node->setExpanded(true);
            m_tree->scrollToItem(node);
        }
        return node;
    }

    QTreeWidget *m_tree;
    int m_flags;
    QList<CategoryRow> m_all;
    QHash<qint32, QList<CategoryRow>> m_children;
    QSet<qint32> m_placed;
};

QTreeWidgetItem *topNode(QTreeWidget *tree, const QString &key, const QString &text, const QString &image)
{
    auto *node = new QTreeWidgetItem(tree, QStringList{text});
    SetItemKey(node, key);
    SetItemImage(node, image);
    return node;
}

void addCDImages(QTreeWidget *tree)
{
    QTreeWidgetItem *root = topNode(tree, LoadText(7002), LoadText(4042), QStringLiteral("cds"));
    const QList<CDImageRow> images = LibraryDb::cdImages();
    // The first image is the current CD being compiled; it is not listed.
    for (qsizetype i = 1; i < images.size(); ++i) {
        auto *node = new QTreeWidgetItem(root, QStringList{images[i].Name});
        SetItemKey(node, CDImageNodeKey(images[i].Nr));
        // Burned images get their own icon.
        SetItemImage(node, images[i].Burned ? QStringLiteral("cd-gebrannt") : QStringLiteral("cd"));
    }
}

} // namespace

void LoadCategoryTree(QTreeWidget *tree, int flags)
{
    if (!tree)
        return;
    // Updates stay off while the tree is cleared and refilled, and come back on at the end.
    tree->setUpdatesEnabled(false);
    tree->clear();
    QTreeWidgetItem *root = topNode(tree, LoadText(7001), LoadText(4041), QStringLiteral("cat"));
    // Category 1 is added by hand under the top node, before the build, with the default picture.
    auto *first = new QTreeWidgetItem(root, QStringList{LoadText(2001)});
    SetItemKey(first, CategoryNodeKey(1));
    SetItemImage(first, QStringLiteral("defCat"));
    tree->scrollToItem(first);

    CategoryBuild build(tree, flags);
    // Order: category 1's sub-categories, then its files, then categories with parent 0 under the
    // top node, then orphans.
    build.addChildren(first, 1);
    if (flags & TreeWithFiles)
        build.addFiles(first, 1);
    build.addChildren(root, 0);
    build.addOrphans(root);
    if (flags & TreeWithCDImages)
        addCDImages(tree);
    tree->setUpdatesEnabled(true);
}

void AddCategoryNodes(QTreeWidget *tree, qint32 parent, int flags)
{
    // A parent of 0 or less means the categories' top node.
    QTreeWidgetItem *parentNode = FindNode(tree, parent <= 0 ? LoadText(7001) : CategoryNodeKey(parent));
    if (!parentNode)
        return;
    // A fresh build knows nothing about nodes already in the tree, and it runs no orphan pass.
    CategoryBuild build(tree, flags);
    build.addChildren(parentNode, parent);
}

QString GetCategoryImage(const QString &icon)
{
    const QString fallback = QStringLiteral("defCat");
    // Names shorter than three characters, the empty name included, use the default picture.
    if (icon.size() < 3)
        return fallback;
    // A picture already registered as a list icon is reused without loading it again.
    if (HasListIcon(icon))
        return icon;
    const QImage picture = LoadCategoryPicture(icon);
    if (picture.isNull())
        return fallback;
    // Registered under its own name so that later calls find it.
    AddListIcon(icon, QIcon(QPixmap::fromImage(picture)));
    return icon;
}

bool IsAncestorNode(const QTreeWidgetItem *node, const QString &key)
{
    // Only the node's parents are checked, not the node itself; a null node gives false.
    for (const QTreeWidgetItem *up = node ? node->parent() : nullptr; up; up = up->parent()) {
        if (ItemKey(up) == key)
            return true;
    }
    return false;
}

bool IsCategoryNode(const QTreeWidgetItem *node)
{
    if (!node)
        return false;
    const QString cdRoot = LoadText(7002);
    // Excludes the CD images' top node and the image nodes directly under it.
    return ItemKey(node) != cdRoot && ItemKey(node->parent()) != cdRoot;
}

QTreeWidgetItem *FindNode(QTreeWidget *tree, const QString &key)
{
    if (!tree)
        return nullptr;
    // Walks the tree in pre-order and returns the first node with the key.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (ItemKey(*it) == key)
            return *it;
    }
    return nullptr;
}
