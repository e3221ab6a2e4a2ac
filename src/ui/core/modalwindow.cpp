/*
 * Connects the core message boxes and modal windows to Qt. showMessageBox turns a MessageBoxCall's
 * enums into a QMessageBox, runs it and maps the button pressed back to a MsgAnswer;
 * InstallMessageBoxes registers it with the core. ShowModal hands the window to the test responder
 * when one is set. Otherwise it runs a QDialog through exec, and for any other widget it runs a
 * local event loop that ends when HideWatch sees the window hidden or when the window is
 * destroyed.
 */
#include "ui/core/modalwindow.h"

#include "core/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {
ModalResponder g_modalResponder;

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Ends a modal wait when its window is hidden.
class HideWatch : public QObject {
public:
    explicit HideWatch(QEventLoop &loop)
        : m_loop(loop)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a Hide that leaves the window not visible ends the wait; returning false lets the
        // window still receive the event.
        if (event->type() == QEvent::Hide && !static_cast<QWidget *>(watched)->isVisible())
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
};

MsgAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    default:
        // Any other button code, Cancel included, counts as Cancel.
        return MsgAnswer::Cancel;
    }
}

MsgAnswer showMessageBox(const MessageBoxCall &call)
{
    // On the heap: the window it belongs to may be deleted while it waits
    // (ShutDown at the end of the session unloads the splash window).
    QPointer<QMessageBox> box = new QMessageBox(standardIcon(call.icon), call.title, call.text,
                                                standardButtons(call.buttons), QApplication::activeWindow());
    box->setObjectName(QStringLiteral("MessageBox"));
    const int button = box->exec();
    // The QPointer is null if the parent already deleted the box during exec, and deleting null
    // does nothing.
    delete box;
    return answerOf(button);
}
} // namespace

void InstallMessageBoxes()
{
    setMessageBoxPresenter(showMessageBox);
}

int ShowModal(QWidget *window)
{
    // A set responder replaces both kinds of wait, QDialog included.
    if (g_modalResponder)
        return g_modalResponder(window);
    if (auto *dialog = qobject_cast<QDialog *>(window))
        return dialog->exec();
    // The window may be destroyed inside the loop; the guard turns null so the later steps skip
    // it.
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatch watch(loop);
    window->installEventFilter(&watch);
    // Ends the wait even when the window is deleted without being hidden first.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // If showing the window already hid or destroyed it, the loop would wait for a Hide that has
    // already passed.
    if (guard && guard->isVisible())
        loop.exec();
    if (guard)
        guard->removeEventFilter(&watch);
    // Windows that are not dialogs have no result code.
    return 0;
}

void setModalResponder(ModalResponder responder)
{
    g_modalResponder = std::move(responder);
}

void Beep()
{
    QApplication::beep();
}
