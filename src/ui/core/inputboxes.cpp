#include "ui/core/inputboxes.h"

#include "core/debuglog.h"
#include "core/inputchecks.h"
#include "ui/core/windowroutines.h"

#include <QLineEdit>
#include <QValidator>

namespace {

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
    return CheckMinSecText(box->text());
}

bool CheckNumberBox(QLineEdit *box, qint32 minimum, qint32 maximum)
{
    if (!box)
        return false;
    QString text = box->text();
    const bool ok = CheckNumberText(text, minimum, maximum);
    if (text != box->text())
        box->setText(text);
    if (!ok)
        SelectAllText(box);
    return ok;
}

std::optional<qint32> NumberBoxValue(const QLineEdit *box)
{
    return box ? NumberTextValue(box->text()) : std::nullopt;
}

void InstallNameKeyFilter(QLineEdit *box)
{
    if (box)
        box->setValidator(new NameKeyValidator(box));
}
