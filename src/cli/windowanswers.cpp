#include "cli/windowanswers.h"

#include "cdimages/frmcdvoll.h"
#include "cli/output.h"
#include "core/inputdialog.h"
#include "platform/messagebox.h"

#include <QLabel>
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
        if (auto *full = qobject_cast<frmCDVoll *>(window)) {
            output().message(full->Label1->text() + QLatin1Char('\n') + full->Label2->text(), MsgIcon::Exclamation);
            full->OKButton->click();
            return 0;
        }
        window->close();
        return 0;
    });
}
