#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QLineEdit;

bool Check_MinSecTextBox(QLineEdit *box);
bool CheckNumberBox(QLineEdit *box, qint32 minimum, qint32 maximum);
// The number a box holds, read as CheckNumberBox reads it, its decimals
// dropped ("1.5" is 1); nothing when the text is no number.
std::optional<qint32> NumberBoxValue(const QLineEdit *box);

// Characters that never appear in typed names: " | [ ] * ? #; ' becomes ´.
constexpr char16_t AcuteAccent = 0x00B4;
int FilterNameKey(int characterCode); // 0 drops the keystroke
QString SanitizeName(const QString &text);

// Installs the FilterNameKey filter on a line edit's typing, pasting and
// dropping; text the program sets is left as it is.
void InstallNameKeyFilter(QLineEdit *box);
