/*
 * Sends every message box to the installed responder, otherwise to the presenter, otherwise to the
 * log with an answer given without asking.
 */
#include "core/messagebox.h"

#include "core/debuglog.h"
#include "core/texts.h"

namespace {
MessageBoxResponder g_messageResponder;
MessageBoxResponder g_messagePresenter;

// With nobody to ask, the answer is the one that changes nothing.
MsgAnswer unanswered(const MessageBoxCall &call)
{
    WriteLog(QStringLiteral("message without a window: ") + call.text);
    // Ok boxes answer Ok and YesNo boxes answer No; OkCancel, YesNoCancel and RetryCancel boxes
    // answer Cancel.
    switch (call.buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Cancel;
    }
}
} // namespace

MsgAnswer MessageBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    const MessageBoxCall call{text, buttons, icon, title.isEmpty() ? LoadText(1001) : title};
    // An installed responder answers even while a presenter is set.
    if (g_messageResponder)
        return g_messageResponder(call);
    if (g_messagePresenter)
        return g_messagePresenter(call);
    return unanswered(call);
}

void setMessageBoxResponder(MessageBoxResponder responder)
{
    g_messageResponder = std::move(responder);
}

void setMessageBoxPresenter(MessageBoxResponder presenter)
{
    g_messagePresenter = std::move(presenter);
}
