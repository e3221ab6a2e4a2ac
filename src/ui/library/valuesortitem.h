#pragma once

#include <QTreeWidgetItem>

// A list row whose number columns (times, sizes, numbers) sort by the value
// kept in SortValueRole; text columns sort as the library compares texts.
class ValueSortItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

constexpr int SortValueRole = Qt::UserRole + 10;
