/*
 * Answers the program's modal windows without a user. AnswerNextInput stores a text that the next
 * input dialog takes, and InstallWindowAnswers hooks setModalResponder.
 */
#include "cli/windowanswers.h"

#include "core/inputdialog.h"
#include "core/messagebox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

QString &pendingInput()
{
    static QString text;
    return text;
}

int answerInput(frmInput *dialog)
{
    const QString text = pendingInput();
    // Cleared before use, so a stored text answers one dialog only. A later dialog with nothing
    // stored is cancelled.
    pendingInput().clear();
    if (text.isEmpty()) {
        dialog->cmdCancel->click();
    } else {
        dialog->txtInput->setText(text);
        dialog->cmdOK->click();
    }
    return dialog->result();
}

} // namespace

void AnswerNextInput(const QString &text)
{
    pendingInput() = text;
}

void InstallWindowAnswers()
{
    setModalResponder([](QWidget *window) {
        if (auto *dialog = qobject_cast<frmInput *>(window))
            return answerInput(dialog);
        window->close();
        return 0;
    });
}
