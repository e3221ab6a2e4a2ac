#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down control bound to a text box (its buddy): the arrows step the
// number in the box by the increment within min..max and write it back, so
// the box's own change handling runs as if the user had typed it.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    UpDownControl(QLineEdit *buddy, int minimum, int maximum, int increment, QWidget *parent = nullptr);

    int maximum() const { return m_maximum; }
    int increment() const { return m_increment; }
    void stepUp() { step(m_increment); }
    void stepDown() { step(-m_increment); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int by);

    QLineEdit *m_buddy;
    int m_minimum;
    int m_maximum;
    int m_increment;
    int m_value;
};
