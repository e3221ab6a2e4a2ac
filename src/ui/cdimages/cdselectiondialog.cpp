/*
 * Lets the user pick a stored image and reports the choice through appState().CancelFlag.
 * ChooseCDImage sets the flag before showing the window. OK clears it, while Cancel, Escape and
 * the close button all go through reject, which sets it. On OK the chosen name becomes
 * cdImageState().currentCD and the combo's selection.
 */
#include "ui/cdimages/cdselectiondialog.h"

#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/core/modalwindow.h"
#include "ui/core/windowroutines.h"
#include "ui/mainwindow/mainwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmCDSel::frmCDSel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCDSel"));
    setWindowTitle(LoadText(5005));
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(LoadText(5008), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    lstCDs = new QListWidget(this);
    lstCDs->setObjectName(QStringLiteral("lstCDs"));
    layout->addWidget(lstCDs, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(LoadText(5006), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(LoadText(5007), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    resize(360, 300);

    ListCDImages(lstCDs);
    connect(OKButton, &QPushButton::clicked, this, &frmCDSel::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmCDSel::CancelButton_Click);
    // A double click on an item acts as OK.
    connect(lstCDs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) { OKButton_Click(); });
}

void frmCDSel::showEvent(QShowEvent *event)
{
    CenterOver(this, parentWidget());
    QDialog::showEvent(event);
}

void frmCDSel::OKButton_Click()
{
    // OK without a chosen image leaves the window open: nothing to add to.
    const QListWidgetItem *chosen = lstCDs->currentItem();
    if (!chosen)
        return;
    // currentCD gets the item's text, the image name. The combo selects the first item with that
    // exact text.
    cdImageState().currentCD = chosen->text();
    SelectCDComboByName(chosen->text());
    appState().CancelFlag = false;
    accept();
}

void frmCDSel::CancelButton_Click()
{
    reject();
}

// Overridden so that Cancel, Escape and the title bar's close all set CancelFlag.
void frmCDSel::reject()
{
    appState().CancelFlag = true;
    QDialog::reject();
}

bool ChooseCDImage()
{
    // The flag is set beforehand, so any way out other than OK counts as cancelled.
    appState().CancelFlag = true;
    frmCDSel window(MainWindow());
    ShowModal(&window);
    // Read after the modal loop returns, when the dialog has set the flag.
    return !appState().CancelFlag;
}
