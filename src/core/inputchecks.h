#pragma once

#include <QString>
#include <QtGlobal>

class QLineEdit;

bool Check_MinSecTextBox(QLineEdit *box);
bool CheckNumberBox(QLineEdit *box, qint32 minimum, qint32 maximum);

// Characters that never appear in typed names: " | [ ] * ? #; ' becomes ´.
constexpr char16_t AcuteAccent = 0x00B4;
int FilterNameKey(int characterCode); // 0 drops the keystroke
QString SanitizeName(const QString &text);

// Installs the FilterNameKey filter on a line edit's typing, pasting and
// dropping; text the program sets is left as it is.
void InstallNameKeyFilter(QLineEdit *box);
