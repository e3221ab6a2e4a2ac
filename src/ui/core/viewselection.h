#pragma once

#include "library/listselection.h"

class QAbstractItemView;

// The rows of a list view (which may be null: an empty list) as the
// collections see them: each row's key is column 0's ItemKeyRole.
class ViewSelection : public ListSelection {
public:
    explicit ViewSelection(const QAbstractItemView *list)
        : m_list(list)
    {
    }
    bool hasSelection() const override;
    int rowCount() const override;
    QString rowKey(int row) const override;
    bool rowSelected(int row) const override;

private:
    const QAbstractItemView *m_list;
};
