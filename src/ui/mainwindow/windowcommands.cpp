// Menu commands of the frame: windows opened from the main window, leaving
// the program, and the wiring of the frame's own controls.
#include "ui/mainwindow/mainwindow.h"

#include "core/appstate.h"
#include "core/fileroutines.h"
#include "library/librarystate.h"
#include "ui/dialogs/aboutwindow.h"
#include "ui/dialogs/settingsdialog.h"
#include "ui/library/exportwindow.h"
#include "ui/library/importwindow.h"
#include "ui/library/scanwindow.h"
#include "ui/library/searchwindow.h"
#include "ui/mainwindow/helpwindow.h"
#include "ui/mainwindow/panes.h"

#include <QAction>
#include <QComboBox>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

void frmMain::mnuImport_Click()
{
    // Whatever the import window leaves in currentCategory, the earlier value is put back before
    // the controls and the file list reload.
    const qint32 remembered = library().currentCategory;
    ShowImportWindow();
    library().currentCategory = remembered;
    LoadControls();
    ListFiles_Load();
}

void frmMain::mnuExport_Click()
{
    ShowExportWindow();
}

void frmMain::mnuSetup_Click()
{
    ShowSettingsDialog();
}

void frmMain::mnuSuch_Click()
{
    ShowSearchWindow(this);
}

void frmMain::mnuAkt_Click()
{
    RunUpdateWindow();
}

void frmMain::mnuStartHilfe_Click()
{
    ShowHelpWindow(this, appState().HelpFile);
}

void frmMain::mnuCredits_Click()
{
    ShowAboutWindow();
}

void frmMain::connectCommands()
{
    const MainMenus &m = Menus;
    connect(m.mnuImport, &QAction::triggered, this, &frmMain::mnuImport_Click);
    connect(m.mnuExport, &QAction::triggered, this, &frmMain::mnuExport_Click);
    connect(m.mnuSetup, &QAction::triggered, this, &frmMain::mnuSetup_Click);
    connect(m.mnuEnde, &QAction::triggered, this, &frmMain::mnuEnde_Click);
    connect(m.mnuSuch, &QAction::triggered, this, &frmMain::mnuSuch_Click);
    connect(m.mnuAkt, &QAction::triggered, this, &frmMain::mnuAkt_Click);
    connect(m.mnuStartHilfe, &QAction::triggered, this, &frmMain::mnuStartHilfe_Click);
    connect(m.mnuCredits, &QAction::triggered, this, &frmMain::mnuCredits_Click);
    // F1 opens help from anywhere in the main window, as well as through the menu item.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &frmMain::mnuStartHilfe_Click);

    // Each lambda captures its own copy of i, so item i calls mnuHit_Click(i) for i from 0 to 3.
    for (int i = 0; i < 4; ++i)
        connect(m.mnuHitItems[size_t(i)], &QAction::triggered, this, [this, i] { mnuHit_Click(i); });
    // currentIndexChanged also fires when code sets the index, which is how mnuHit_Click runs the
    // filter; activated on cmbCDs fires only on a user choice.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { cmbType_Click(); });
    connect(cmbCDs, &QComboBox::activated, this, [this] { cmbCDs_Click(); });

    connect(m.mnuNeuKat, &QAction::triggered, this, &frmMain::mnuNeuKat_Click);
    connect(m.mnuKatRen, &QAction::triggered, this, &frmMain::mnuKatRen_Click);
    connect(m.mnuKatDel, &QAction::triggered, this, &frmMain::mnuKatDel_Click);
    connect(m.mnuKatCut, &QAction::triggered, this, &frmMain::mnuKatCut_Click);
    connect(m.mnuKatPaste, &QAction::triggered, this, &frmMain::mnuKatPaste_Click);
    connect(m.mnuKatProp, &QAction::triggered, this, &frmMain::mnuKatProp_Click);

    connect(MainTimer, &QTimer::timeout, this, &frmMain::MainTimer_Timer);
    // The viewport filter feeds mouse and drag events to treeEvent; the tree widget's filter gets
    // focus and Delete; the other three widgets only report focus for ActivePane.
    treKategorie->viewport()->installEventFilter(this);
    treKategorie->installEventFilter(this);
    lstFiles->installEventFilter(this);
    lstBrenner->installEventFilter(this);
    cmbCDs->installEventFilter(this);
    // Only a column-0 change on the node being renamed ends an edit; m_renamingNode is cleared
    // before the handler runs, so later changes to that node are not taken for edits.
    connect(treKategorie, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node, int column) {
        if (column == 0 && node == m_renamingNode) {
            m_renamingNode = nullptr;
            treKategorie_AfterLabelEdit(node, node->text(0));
        }
    });
    // Every change of the current item, whether by click, key or code, runs
    // treKategorie_NodeClick; code that must not trigger a reload wraps the change in a
    // QSignalBlocker.
    connect(treKategorie, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { treKategorie_NodeClick(node); });
    ConnectPanes(*this);
}
