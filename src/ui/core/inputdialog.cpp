#include "ui/core/inputdialog.h"

#include "core/appstate.h"
#include "core/inputchecks.h"
#include "core/texts.h"
#include "ui/core/formtexts.h"
#include "ui/core/inputboxes.h"
#include "ui/core/windowroutines.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmInput::frmInput(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setProperty("Tag", QStringLiteral("5016"));
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty("Tag", QStringLiteral("5017"));

    // Enter in the box acts as OK only while OK is enabled; a focused Cancel
    // button must not take Enter over.
    cmdOK->setAutoDefault(false);
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(txtInput);
    layout->addLayout(buttons);

    if (QWidget *owner = DialogOwner())
        setWindowIcon(owner->windowIcon());
    ApplyFormTexts(this);
    InstallNameKeyFilter(txtInput);
    updateOkEnabled();

    connect(txtInput, &QLineEdit::textChanged, this, &frmInput::updateOkEnabled);
    connect(cmdOK, &QPushButton::clicked, this, &frmInput::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInput::cmdCancel_Click);
}

void frmInput::cmdOK_Click()
{
    m_enteredText = SanitizeName(txtInput->text());
    accept();
}

void frmInput::cmdCancel_Click()
{
    appState().CancelFlag = true;
    QDialog::reject();
}

void frmInput::reject()
{
    cmdCancel_Click();
}

void frmInput::showEvent(QShowEvent *event)
{
    updateOkEnabled();
    fitToTitleAndText();
    QDialog::showEvent(event);
}

// The window manager writes the title in the frame beside its buttons, in a
// font often larger and bold: the dialog is made wide enough for it, and the
// box wide enough for a name or an address.
void frmInput::fitToTitleAndText()
{
    const QFontMetrics metrics(font());
    txtInput->setMinimumWidth(metrics.averageCharWidth() * qBound(MinBoxChars, txtInput->maxLength(), MaxBoxChars));
    const int titleWidth = metrics.horizontalAdvance(windowTitle()) * 5 / 4 + FrameButtonsWidth;
    setMinimumWidth(titleWidth);
    adjustSize();
}

void frmInput::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateOkEnabled();
    QDialog::changeEvent(event);
}

void frmInput::updateOkEnabled()
{
    cmdOK->setEnabled(!txtInput->text().isEmpty());
}
