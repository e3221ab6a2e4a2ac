/*
 * Builds the main window's controls in code and keeps one process-wide pointer to the window. The
 * constructor creates every control through buildControls and only then calls ApplyFormTexts, so
 * the whole tree, with its object names and Tag properties, exists by then. setMainWindow stores
 * the pointer, and the destructor clears it only if it still points at this window. hideEvent
 * reports hiding through the hidden signal, and paintEvent dismisses the splash window.
 */
#include "mainwindow/frmmain.h"

#include "core/frmsplash.h"
#include "core/texts.h"
#include "core/windowroutines.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
frmMain *g_mainWindow = nullptr;
}

frmMain *MainWindow()
{
    return g_mainWindow;
}

void setMainWindow(frmMain *window)
{
    g_mainWindow = window;
}

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName("frmMain");
    setProperty("Tag", "1001");
    buildControls();
    ApplyFormTexts(this);
    resize(800, 600);
}

frmMain::~frmMain()
{
    // Another window may have been registered since, so only this window's own entry is cleared.
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

void frmMain::buildControls()
{
    auto *central = new QWidget(this);
    auto *columns = new QHBoxLayout(central);

    auto *library = new QVBoxLayout;
    cmbType = new QComboBox(central);
    cmbType->setObjectName("cmbType");
    // Each number goes to LoadText as a qint16, in this order, and gives one of the four combo
    // entries.
    for (int text : {4036, 4037, 4038, 4039})
        cmbType->addItem(LoadText(qint16(text)));
    library->addWidget(cmbType);

    treKategorie = new QTreeWidget(central);
    treKategorie->setObjectName("treKategorie");
    treKategorie->setHeaderHidden(true);
    // Stretch 1 here against 3 for lstFiles gives the file list three quarters of the extra
    // height.
    library->addWidget(treKategorie, 1);

    lstFiles = new QTreeWidget(central);
    lstFiles->setObjectName("lstFiles");
    lstFiles->setRootIsDecorated(false);
    lstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    library->addWidget(lstFiles, 3);

    auto *player = new QHBoxLayout;
    // All 26 buttons are created first, so the layouts below can pick them by index in any order.
    for (int i = 0; i < int(Btn.size()); ++i) {
        Btn[size_t(i)] = new QToolButton(central);
        Btn[size_t(i)]->setObjectName(QStringLiteral("Btn_%1").arg(i));
        Btn[size_t(i)]->setAutoRaise(true);
    }
    // Buttons 12 to 25 form the player row, ahead of the play time and volume labels.
    for (int i = 12; i <= 25; ++i)
        player->addWidget(Btn[size_t(i)]);
    lblPlaytime = new QLabel(central);
    lblPlaytime->setObjectName("lblPlaytime");
    lblPlaytime->setAlignment(Qt::AlignCenter);
    lblPlaytime->setStyleSheet("background: black; color: #00ff00;");
    player->addWidget(lblPlaytime, 1);
    lblVol = new QLabel("100", central);
    lblVol->setObjectName("lblVol");
    lblVol->setAlignment(Qt::AlignCenter);
    QFont bold = lblVol->font();
    bold.setBold(true);
    lblVol->setFont(bold);
    player->addWidget(lblVol);
    library->addLayout(player);

    auto *cdPane = new QVBoxLayout;
    cmbCDs = new QComboBox(central);
    cmbCDs->setObjectName("cmbCDs");
    cdPane->addWidget(cmbCDs);
    auto *info = new QGridLayout;
    txtCDName = new QLineEdit(central);
    txtCDName->setObjectName("txtCDName");
    info->addWidget(txtCDName, 0, 0, 1, 2);
    // Each Label3 entry sits left of the lblInfo entry with the same index, in grid rows 1 to 3.
    for (int i = 0; i < 3; ++i) {
        Label3[size_t(i)] = new QLabel(central);
        Label3[size_t(i)]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        lblInfo[size_t(i)] = new QLabel(central);
        lblInfo[size_t(i)]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        info->addWidget(Label3[size_t(i)], i + 1, 0);
        info->addWidget(lblInfo[size_t(i)], i + 1, 1);
    }
    Label3[0]->setProperty("Tag", "5369");
    Label3[1]->setProperty("Tag", "5368");
    Label3[2]->setProperty("Tag", "5367");
    prgStatus = new QProgressBar(central);
    prgStatus->setObjectName("prgStatus");
    prgStatus->setVisible(false);
    info->addWidget(prgStatus, 4, 0, 1, 2);
    lblStatus = new QLabel(central);
    lblStatus->setObjectName("lblStatus");
    info->addWidget(lblStatus, 5, 0, 1, 2);
    cdPane->addLayout(info);
    lstBrenner = new QTreeWidget(central);
    lstBrenner->setObjectName("lstBrenner");
    lstBrenner->setRootIsDecorated(false);
    lstBrenner->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cdPane->addWidget(lstBrenner, 1);
    auto *cdButtons = new QHBoxLayout;
    // Buttons 5 to 10 make the row under the CD list.
    for (int i = 5; i <= 10; ++i)
        cdButtons->addWidget(Btn[size_t(i)]);
    cdPane->addLayout(cdButtons);

    auto *libButtons = new QVBoxLayout;
    for (int i = 0; i <= 3; ++i)
        libButtons->addWidget(Btn[size_t(i)]);
    libButtons->addStretch();
    // Buttons 4 and 11 are in no layout, and 19 and 22 sit in the player row; all four start
    // hidden.
    for (int i : {4, 11, 19, 22})
        Btn[size_t(i)]->setVisible(false);

    columns->addLayout(libButtons);
    columns->addLayout(library, 1);
    columns->addLayout(cdPane, 1);
    setCentralWidget(central);

    // The timer gets its 250 ms interval here but is not started.
    MainTimer = new QTimer(this);
    MainTimer->setInterval(250);
}

void frmMain::LoadControls()
{
}

void frmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void frmMain::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // The base handler runs first, and only then are the listeners of hidden told.
    Q_EMIT hidden();
}

void frmMain::paintEvent(QPaintEvent *event)
{
    // The splash window goes away once the main window shows itself.
    if (Splash() && Splash()->isVisible())
        Splash()->hide();
    QMainWindow::paintEvent(event);
}
