/*
 * Checks typed text for minute:second fields, bounded whole numbers and names. ParseNumericText
 * reads every number. Numbers are then rounded half to even before any range test, except in
 * NumberTextValue, which drops the decimals. CheckNumberText tells the user through MessageBox
 * what is wrong, while CheckMinSecText only writes its reason to the log. SanitizeName runs
 * FilterNameKey over each UTF-16 unit, so typed keys and pasted names lose the same characters.
 */
#include "core/inputchecks.h"

#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/numerictext.h"
#include "core/texts.h"

#include <cmath>
#include <limits>

namespace {

// A typed number converted to a 16-bit integer; false when it does not fit.
bool toInt16(const QString &text, qint16 *value)
{
    double number = 0;
    if (!ParseNumericText(text, &number))
        return false;
    // Rounding comes before the range test: 32767.4 becomes 32767 and fits, while 32767.5 becomes
    // 32768 and does not.
    number = RoundHalfEven(number);
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return false;
    *value = qint16(number);
    return true;
}

bool numberTooSmallOrLarge(qint16 first, qint32 limit, qint16 last)
{
    MessageBox(LoadText(first) + QString::number(limit) + LoadText(last), MsgButtons::Ok, MsgIcon::None,
               LoadText(1001));
    return false;
}

} // namespace

bool CheckMinSecText(const QString &text)
{
    if (text.isEmpty()) {
        WriteLog(QStringLiteral("Check_MinSecTextBox: TB.Text = vbNullString Or TB.Text = \"\""));
        return false;
    }
    // Only the first colon splits the text: in "1:2:3" the seconds text is "2:3", which fails to
    // parse.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    qint16 minutes = 0;
    qint16 seconds = 0;
    double unused = 0;
    const QString minutesText = text.left(colon);
    const QString secondsText = text.mid(colon + 1);
    if (!ParseNumericText(minutesText, &unused) || !ParseNumericText(secondsText, &unused)) {
        WriteLog(QStringLiteral("Check_MinSecTextBox: Not IsNumeric(m) Or Not IsNumeric(s)"));
        return false;
    }
    // A part beyond the 16-bit range is out of range as well.
    if (!toInt16(minutesText, &minutes) || !toInt16(secondsText, &seconds) || minutes < 0 || minutes > 89 || seconds < 0
        || seconds > 59) {
        // Rounding happens before this test, so "89.5" minutes becomes 90 and "59.5" seconds
        // becomes 60, and both are rejected; "-0.4" rounds to zero and passes.
        WriteLog(QStringLiteral("Check_MinSecTextBox: mins < 0 Or mins > 59 Or secs < 0 Or secs > 59"));
        return false;
    }
    return true;
}

bool CheckNumberText(QString &text, qint32 minimum, qint32 maximum)
{
    // Because value starts at the minimum, empty text passes the range tests as the minimum
    // itself.
    double value = minimum;
    if (text.isEmpty()) {
        text = QString::number(minimum);
    } else if (!ParseNumericText(text, &value)) {
        MessageBox(LoadText(5325), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return false;
    } else {
        value = RoundHalfEven(value);
    }
    // The rounded value is what gets compared: with a maximum of 4, "4.5" rounds to 4 and passes,
    // while "5.5" rounds to 6 and is refused.
    if (value < minimum)
        return numberTooSmallOrLarge(5326, minimum, 5327);
    if (value > maximum)
        return numberTooSmallOrLarge(5328, maximum, 5327);
    return true;
}

std::optional<qint32> NumberTextValue(const QString &text)
{
    double value = 0;
    if (!ParseNumericText(text, &value))
        return std::nullopt;
    // Truncation goes toward zero, so "-1.9" gives -1. The range test keeps the cast below
    // defined.
    value = std::trunc(value);
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

int FilterNameKey(int characterCode)
{
    switch (characterCode) {
    case '"':
    case '|':
    case '[':
    case ']':
    case '*':
    case '?':
    case '#':
        return 0;
    case '\'':
        return AcuteAccent;
    default:
        return characterCode;
    }
}

QString SanitizeName(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // A NUL unit also maps to 0, so it is dropped along with the filtered characters.
        const int code = FilterNameKey(c.unicode());
        if (code != 0)
            clean.append(QChar(code));
    }
    return clean;
}
