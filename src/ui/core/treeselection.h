#pragma once

#include "library/listselection.h"

class QTreeWidget;

// The top-level items of a tree widget (which may be null: an empty list) as
// the collections see them.
class TreeSelection : public ListSelection {
public:
    explicit TreeSelection(const QTreeWidget *list)
        : m_list(list)
    {
    }
    bool hasSelection() const override;
    int rowCount() const override;
    QString rowKey(int row) const override;
    bool rowSelected(int row) const override;

private:
    const QTreeWidget *m_list;
};
