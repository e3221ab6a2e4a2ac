#include "core/inputchecks.h"

#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/numerictext.h"
#include "core/texts.h"
#include "core/windowroutines.h"

#include <QLineEdit>
#include <QValidator>

#include <cmath>
#include <limits>

namespace {

// A typed number converted to a 16-bit integer; false when it does not fit.
bool toInt16(const QString &text, qint16 *value)
{
    double number = 0;
    if (!ParseNumericText(text, &number))
        return false;
    number = RoundHalfEven(number);
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return false;
    *value = qint16(number);
    return true;
}

bool numberTooSmallOrLarge(QLineEdit *box, qint16 first, qint32 limit, qint16 last)
{
    MessageBox(LoadText(first) + QString::number(limit) + LoadText(last), MsgButtons::Ok, MsgIcon::None,
               LoadText(1001));
    SelectAllText(box);
    return false;
}

// Filters what the user types, pastes or drops into a box through
// FilterNameKey, and only that: text the program puts into the box (a stored
// path, say) is kept as it is, also while the user edits around it.
class NameKeyValidator : public QValidator {
public:
    explicit NameKeyValidator(QLineEdit *box)
        : QValidator(box)
        , m_box(box)
        , m_last(box->text())
    {
    }

    State validate(QString &input, int &position) const override
    {
        // A box is unmodified right after the program set its text.
        if (m_box->isModified())
            filterInserted(input, position);
        m_last = input;
        return Acceptable;
    }

private:
    // The inserted text ends at the cursor, between the unchanged start and
    // the unchanged end of the previous text.
    void filterInserted(QString &input, int &position) const
    {
        const int oldSize = int(m_last.size());
        const int newSize = int(input.size());
        const int maxSuffix = qMin(qMin(oldSize, newSize), newSize - position);
        int suffix = 0;
        while (suffix < maxSuffix && m_last.at(oldSize - 1 - suffix) == input.at(newSize - 1 - suffix))
            ++suffix;
        const int maxPrefix = qMin(oldSize, newSize) - suffix;
        int prefix = 0;
        while (prefix < maxPrefix && m_last.at(prefix) == input.at(prefix))
            ++prefix;
        const QString inserted = input.mid(prefix, newSize - suffix - prefix);
        const QString filtered = SanitizeName(inserted);
        if (filtered == inserted)
            return;
        const int cursorInInserted = qBound(0, position - prefix, int(inserted.size()));
        position = prefix + int(SanitizeName(inserted.left(cursorInInserted)).size());
        input = input.left(prefix) + filtered + input.right(suffix);
    }

    QLineEdit *m_box;
    mutable QString m_last;
};

} // namespace

bool Check_MinSecTextBox(QLineEdit *box)
{
    if (!box) {
        WriteLog(QStringLiteral("Check_MinSecTextBox: TB Is Nothing"));
        return false;
    }
    const QString text = box->text();
    if (text.isEmpty()) {
        WriteLog(QStringLiteral("Check_MinSecTextBox: TB.Text = vbNullString Or TB.Text = \"\""));
        return false;
    }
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
    if (!toInt16(minutesText, &minutes) || !toInt16(secondsText, &seconds) || minutes < 0 || minutes > 89
        || seconds < 0 || seconds > 59) {
        WriteLog(QStringLiteral("Check_MinSecTextBox: mins < 0 Or mins > 59 Or secs < 0 Or secs > 59"));
        return false;
    }
    return true;
}

bool CheckNumberBox(QLineEdit *box, qint32 minimum, qint32 maximum)
{
    if (!box)
        return false;
    double value = minimum;
    if (box->text().isEmpty()) {
        box->setText(QString::number(minimum));
    } else if (!ParseNumericText(box->text(), &value)) {
        MessageBox(LoadText(5325), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        SelectAllText(box);
        return false;
    } else {
        value = RoundHalfEven(value);
    }
    if (value < minimum)
        return numberTooSmallOrLarge(box, 5326, minimum, 5327);
    if (value > maximum)
        return numberTooSmallOrLarge(box, 5328, maximum, 5327);
    return true;
}

std::optional<qint32> NumberBoxValue(const QLineEdit *box)
{
    double value = 0;
    if (!box || !ParseNumericText(box->text(), &value))
        return std::nullopt;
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
        const int code = FilterNameKey(c.unicode());
        if (code != 0)
            clean.append(QChar(code));
    }
    return clean;
}

void InstallNameKeyFilter(QLineEdit *box)
{
    if (box)
        box->setValidator(new NameKeyValidator(box));
}
