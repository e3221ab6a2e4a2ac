/*
 * Implements an up-down pair of auto-repeating arrow buttons bound to a line edit. The buttons and
 * the plain Up and Down keys in the box all go through step. step takes the box's current number,
 * adds the increment, bounds the result to minimum..maximum and writes it back as text.
 */
#include "ui/library/updowncontrol.h"

#include "core/texts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

UpDownControl::UpDownControl(QLineEdit *buddy, int minimum, int maximum, int increment, QWidget *parent)
    : QWidget(parent)
    , m_buddy(buddy)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_increment(increment)
    , m_value(minimum)
{
    auto *up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setAutoRepeat(true);
    auto *down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    // The arrows stay out of the Tab order: in the box, the Up and Down keys
    // step the number as they do.
    for (auto [button, text] : {std::pair{up, 8200}, std::pair{down, 8201}}) {
        button->setFixedSize(16, 11);
        button->setFocusPolicy(Qt::NoFocus);
        // Texts 8200 and 8201 become the tool tips, and each tool tip also serves as the button's
        // accessible name.
        button->setToolTip(LoadText(qint16(text)));
        button->setAccessibleName(button->toolTip());
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, &UpDownControl::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDownControl::stepDown);
    // The filter on the buddy is what lets the arrow keys typed in the box step the value.
    m_buddy->installEventFilter(this);
}

bool UpDownControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only unmodified Up and Down are taken, and returning true keeps the box from also
        // handling them. Keys with a modifier pass through.
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            key->key() == Qt::Key_Up ? stepUp() : stepDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::step(int by)
{
    // The box's number when it holds one, else the last value this control set.
    bool ok = false;
    // Example: range 0..10, increment 5, box text "8": m_value becomes 8, then 13 is bounded to 10
    // and "10" is written. Text that is not a number keeps the stored value, which starts at
    // minimum.
    const int typed = m_buddy->text().trimmed().toInt(&ok);
    if (ok)
        m_value = qBound(m_minimum, typed, m_maximum);
    m_value = qBound(m_minimum, m_value + by, m_maximum);
    m_buddy->setText(QString::number(m_value));
}
