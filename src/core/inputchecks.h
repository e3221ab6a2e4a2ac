#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Checks of typed text that the windows and the command line share; the
// windows' boxes use them through ui/core/inputboxes.h.

// "m:s" with minutes 0..89 and seconds 0..59.
bool CheckMinSecText(const QString &text);
// A number within the range; says what is wrong when it is not. Empty text
// becomes the minimum.
bool CheckNumberText(QString &text, qint32 minimum, qint32 maximum);
// The number the text holds, read as CheckNumberText reads it, its decimals
// dropped ("1.5" is 1); nothing when the text is no number.
std::optional<qint32> NumberTextValue(const QString &text);

// Characters that never appear in typed names: " | [ ] * ? #; ' becomes ´.
constexpr char16_t AcuteAccent = 0x00B4;
int FilterNameKey(int characterCode); // 0 drops the keystroke
QString SanitizeName(const QString &text);
