/*
 * Builds a fixed-size modal dialog with a word-wrapped label and an OK/Cancel row; each control
 * carries a text number as its "Tag", and ApplyFormTexts fills in the texts once all of them
 * exist. OK runs the update window for downloads and then accepts the dialog, while Cancel rejects
 * it. ShowFrmNet creates the dialog on the stack, parents it to the main window and shows it
 * modally.
 */
#include "ui/mainwindow/scanoffer.h"

#include "core/messagebox.h"
#include "core/texts.h"
#include "ui/core/formtexts.h"
#include "ui/core/modalwindow.h"
#include "ui/core/taggedcontrol.h"
#include "ui/core/windowroutines.h"
#include "ui/library/scanwindow.h"
#include "ui/mainwindow/mainwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Dialog size in twips, turned into pixels by twipsToPixels when the dialog is built.
constexpr int DesignWidthTwips = 6030;
constexpr int DesignHeightTwips = 2385;
constexpr qreal LabelPointSize = 9.75;
} // namespace

frmNet::frmNet(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmNet"));
    setProperty("Tag", QStringLiteral("5024"));
    Label1 = TaggedControl<QLabel>(this, "Label1", "5025");
    Label1->setWordWrap(true);
    QFont font = Label1->font();
    font.setPointSizeF(LabelPointSize);
    Label1->setFont(font);
    QHBoxLayout *buttons = OkCancelRow(this, OKButton, "5026", CancelButton, "5027");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addLayout(buttons);
    // The size is fixed after the layout is set up, so the label wraps inside this size and the
    // user cannot resize the dialog.
    setFixedSize(twipsToPixels(DesignWidthTwips), twipsToPixels(DesignHeightTwips));

    connect(OKButton, &QPushButton::clicked, this, &frmNet::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    frmMain *main = MainWindow();
    if (main)
        setWindowIcon(main->windowIcon());
    ApplyFormTexts(this);
    // main may be null when there is no main window; in that case the icon stays unset and
    // CenterOver gets the null as it is.
    CenterOver(this, main);
}

void frmNet::OKButton_Click()
{
    RunUpdateWindowForDownloads();
    accept();
}

void ShowFrmNet()
{
    frmNet dialog(MainWindow());
    ShowModal(&dialog);
}
