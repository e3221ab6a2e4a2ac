#include "ui/library/updowncontrol.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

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
    for (QToolButton *button : {up, down}) {
        button->setFixedSize(16, 11);
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, &UpDownControl::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDownControl::stepDown);
}

void UpDownControl::step(int by)
{
    // The box's number when it holds one, else the last value this control set.
    bool ok = false;
    const int typed = m_buddy->text().trimmed().toInt(&ok);
    if (ok)
        m_value = qBound(m_minimum, typed, m_maximum);
    m_value = qBound(m_minimum, m_value + by, m_maximum);
    m_buddy->setText(QString::number(m_value));
}
