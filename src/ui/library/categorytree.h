#pragma once

#include "ui/core/itemkeys.h" // the node keys: CategoryNodeKey, CDImageNodeKey

#include <QString>
#include <QtGlobal>

class QTreeWidget;
class QTreeWidgetItem;

// Tree flags: add each category's files; add the CD images root and images.
constexpr int TreeWithFiles = 1;
constexpr int TreeWithCDImages = 2;

// Rebuilds a tree: the library root with category 1 and the category tree,
// optionally files and CD images.
void LoadCategoryTree(QTreeWidget *tree, int flags);
// The sub-categories of one category (0: the top level), depth first.
void AddCategoryNodes(QTreeWidget *tree, qint32 parent, int flags);
// The image key for a category's Icon value.
QString GetCategoryImage(const QString &icon);
// Some ancestor of node (not node itself) has this key.
bool IsAncestorNode(const QTreeWidgetItem *node, const QString &key);
// False for no node, the CD images root and CD image nodes.
bool IsCategoryNode(const QTreeWidgetItem *node);

// The node with this key anywhere in the tree, or null.
QTreeWidgetItem *FindNode(QTreeWidget *tree, const QString &key);
