#pragma once

#include <QString>
#include <functional>

// Every message box of the program goes through MessageBox. The windows
// install the presenter that shows real boxes; tests and the command line
// install responders that answer instead, so nothing blocks. With neither,
// the message goes to the log and the answer is the one that changes nothing.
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
MsgAnswer MessageBox(const QString &text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                     const QString &title = QString());

using MessageBoxResponder = std::function<MsgAnswer(const MessageBoxCall &)>;
void setMessageBoxResponder(MessageBoxResponder responder); // empty = the presenter answers
void setMessageBoxPresenter(MessageBoxResponder presenter);
