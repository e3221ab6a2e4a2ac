#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message box of the program goes through MessageBox; every modal
// window through ShowModal. Tests install responders so nothing blocks.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxCall {
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString title;
};

// The title defaults to text 1001.
MsgAnswer MessageBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None, const QString &title = QString());

using MessageBoxResponder = std::function<MsgAnswer(const MessageBoxCall &)>;
void setMessageBoxResponder(MessageBoxResponder responder); // empty = real boxes

// Shows a window modally and waits until it is hidden; returns the dialog's
// result code for a QDialog, else 0.
int ShowModal(QWidget *window);

// A test responder gets the window, already shown-ready, instead of the wait;
// it acts on it (clicks, types, closes) and returns the result code.
using ModalResponder = std::function<int(QWidget *)>;
void setModalResponder(ModalResponder responder);

// The short system beep of several Parts.
void Beep();
