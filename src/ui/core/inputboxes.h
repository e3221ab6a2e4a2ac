#pragma once

#include <QtGlobal>

#include <optional>

class QLineEdit;

// The checks of core/inputchecks.h on a window's boxes: a box whose number
// is refused has its text selected for retyping.
bool Check_MinSecTextBox(QLineEdit *box);
bool CheckNumberBox(QLineEdit *box, qint32 minimum, qint32 maximum);
std::optional<qint32> NumberBoxValue(const QLineEdit *box);

// Installs the FilterNameKey filter on a line edit's typing, pasting and
// dropping; text the program sets is left as it is.
void InstallNameKeyFilter(QLineEdit *box);
