#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// The numbered text table. Never fails: a missing number gives
// "<MISSING: n>".
QString LoadText(qint16 number);

// Replaces designer numbers by texts in a window and its controls. The numbers
// sit in dynamic properties named "Tag" and "ToolTipText" (see texts.cpp for
// where each kind of control keeps them).
void ApplyFormTexts(QWidget *window);
