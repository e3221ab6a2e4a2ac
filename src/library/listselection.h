#pragma once

#include <QString>

// A list as the collections see it: the keys of its rows in order and which
// rows are selected. The windows hand their lists over through this.
class ListSelection {
public:
    virtual ~ListSelection() = default;
    virtual bool hasSelection() const = 0;
    virtual int rowCount() const = 0;
    virtual QString rowKey(int row) const = 0;
    virtual bool rowSelected(int row) const = 0;
};
