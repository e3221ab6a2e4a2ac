#pragma once

#include <QtGlobal>

class QWidget;

// Item data role where list-view column headers keep their text number.
constexpr int TagRole = 0x0100 + 77; // Qt::UserRole + 77

// Replaces designer numbers by texts in a window and its controls. The numbers
// sit in dynamic properties named "Tag" and "ToolTipText" (see formtexts.cpp for
// where each kind of control keeps them). Tabs keep the number in their tab
// data, column headers in the header item's TagRole data, tool bar actions
// in a "Tag" property; menus and actions carry it as their caption.
void ApplyFormTexts(QWidget *window);
