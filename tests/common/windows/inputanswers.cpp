/*
 * Installs modal responders that answer dialogs in code: text input dialogs from a queue of texts,
 * folder browsers with one fixed folder. A responder returns -1 for other windows, and the input
 * responder also returns -1 once its queue is empty.
 */
#include "inputanswers.h"

#include "core/messagebox.h"
#include "ui/core/inputdialog.h"
#include "ui/core/modalwindow.h"
#include "ui/library/browsefolderdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

void answerInputs(const QStringList &texts, QList<InputAsked> *asked)
{
    // Shared, so every copy of the lambda takes from the same queue.
    auto queue = std::make_shared<QStringList>(texts);
    setModalResponder([queue, asked](QWidget *window) {
        auto *dialog = qobject_cast<frmInput *>(window);
        if (!dialog || queue->isEmpty())
            return -1;
        if (asked)
            asked->append({dialog->lblPrompt->text(), dialog->windowTitle()});
        dialog->show();
        const QString text = queue->takeFirst();
        // Only a null QString cancels; an empty string types nothing and presses OK.
        if (text.isNull()) {
            dialog->cmdCancel->click();
        } else {
            // Cleared so the typed text replaces any preset text.
            dialog->txtInput->clear();
            QTest::keyClicks(dialog->txtInput, text);
            dialog->cmdOK->click();
        }
        return dialog->result();
    });
}

void answerFolderBrowse(const QString &folder)
{
    setModalResponder([folder](QWidget *window) {
        auto *browser = qobject_cast<frmDurchsuchen *>(window);
        if (!browser)
            return -1;
        browser->Text1->setText(folder);
        browser->OKButton->click();
        return browser->result();
    });
}
