#pragma once

#include "ui/cdimages/cdtracklistview.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/buttonpictures.h"
#include "ui/mainwindow/clipboardoffer.h"
#include "ui/mainwindow/mainmenus.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <array>

class CdOptionsChooser;
class QComboBox;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMovie;
class QProgressBar;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The main window. Its controls keep the names the rest of the program uses.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Loading and refilling the panes.
    void LoadControls();
    void ListFiles_Load();
    void cmbCDs_Load();
    void cmbCDs_Click();

    // Frame state kept in step by the timer.
    bool SetButtonState(int index, int state);
    void WaitTimer();
    void ShowEditMenu(QMenu *menu);
    void PrepareEditMenu();
    void UpdateCDButtons();
    void MainTimer_Timer();

    // View filter: the combo, and the four Melodarium items.
    void cmbType_Click();
    void mnuHit_Click(int index);

    // Commands that open other windows, and leaving the program.
    void mnuImport_Click();
    void mnuExport_Click();
    void mnuSetup_Click();
    void mnuSuch_Click();
    void mnuAkt_Click();
    void mnuStartHilfe_Click();
    void mnuCredits_Click();
    void mnuEnde_Click();

    // Category tree pane.
    void treKategorie_MouseDown(Qt::MouseButton button, const QPoint &pos);
    void treKategorie_MouseMove(Qt::MouseButtons buttons, const QPoint &pos);
    void treKategorie_MouseUp(Qt::MouseButton button, const QPoint &pos);
    void treKategorie_NodeClick(QTreeWidgetItem *node);
    void treKategorie_KeyDown(int key);
    void treKategorie_AfterLabelEdit(QTreeWidgetItem *node, const QString &newText);
    void treKategorie_GotFocus();
    bool treKategorie_DragOver(QWidget *source, const QPoint &pos);
    void treKategorie_DragDrop(QWidget *source, const QPoint &pos);
    Qt::DropAction treKategorie_OLEDragOver(bool hasText, Qt::DropAction proposed, const QPoint &pos);
    void treKategorie_OLEDragDrop(const QString &data, const QPoint &pos);
    void mnuNeuKat_Click();
    void mnuKatRen_Click();
    void mnuKatDel_Click();
    void mnuKatCut_Click();
    void mnuKatPaste_Click();
    void mnuKatProp_Click();

    // Library half
    QLabel *Label1 = nullptr;
    QComboBox *cmbType = nullptr;
    QTreeWidget *treKategorie = nullptr;
    FileListView *lstFiles = nullptr;
    QLabel *lblPlaytime = nullptr;
    QLabel *lblVol = nullptr;

    // CD pane
    QLabel *Label2 = nullptr;
    QComboBox *cmbCDs = nullptr;
    QFrame *picInfo = nullptr;
    QLineEdit *txtCDName = nullptr;
    QProgressBar *prgStatus = nullptr;
    std::array<QLabel *, 3> lblInfo{};
    std::array<QLabel *, 3> Label3{};
    QLabel *lblOptions = nullptr; // heads the CD's sound options
    CdOptionsChooser *cdOptions = nullptr;
    QLabel *lblStatus = nullptr;
    CDTrackListView *lstBrenner = nullptr;
    QLabel *Logo = nullptr;
    QMovie *LogoMovie = nullptr;

    // Picture buttons and the toolbars that hold them
    std::array<QToolButton *, 26> Btn{};
    QWidget *tlbHit = nullptr, *tlbCD = nullptr, *tlbBrenn = nullptr;
    QWidget *tlbPlay1 = nullptr, *tlbPlay2 = nullptr, *tlbPlay3 = nullptr;
    QFrame *Line1 = nullptr, *Line2 = nullptr;
    PictureSets TopIcons, BotIcons;

    MainMenus Menus;

    QTimer *MainTimer = nullptr;
    QTimer *StartDrag = nullptr;

    // Window state.
    bool TimerBusy = false;
    qint16 TickCount = 0;
    bool ExitConfirmed = false;
    bool FirstResize = false;
    QAbstractItemView *ActivePane = nullptr; // lstFiles, lstBrenner or treKategorie
    QMenu *CurrentEditMenu = nullptr;
    bool DragArmed = false;
    bool EditOnRelease = false;
    qint16 DropTargetKind = 0;
    bool DragHasNoSounds = false;

    // Makes the node with this key the tree's current one, without a node click.
    void selectNodeByKey(const QString &key);

Q_SIGNALS:
    void hidden();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildButtons(QWidget *central);
    void setKeyboardOrder();
    void connectCommands();
    void connectPlayer();
    void followLibrary();
    void loadWindow();
    void loadLogo();
    bool treeEvent(QEvent *event);
    // Rebuilds the category tree and the CD combo; returns the node selected again.
    QTreeWidgetItem *loadTree();
    void setDropHighlight(QTreeWidgetItem *node);
    void startNodeRename(QTreeWidgetItem *node);
    void pasteIntoNode();
    // Rebuilds the tree without node clicks and selects the node with this
    // key when it is still there.
    void rebuildTree(const QString &selectKey);
    void recountSelection();
    void clipboardChanged();
    void watchPaneSelections();

    std::array<qint64, 26> m_buttonPicture{}; // cache key of each button's picture
    QPersistentModelIndex m_dropHighlight;
    QTreeWidgetItem *m_renamingNode = nullptr;
    int m_tickDepth = 0;

    // What the tick needs without walking the lists: refreshed on change.
    QString m_clipboardText;
    ClipboardOffer m_clipOffer;
    bool m_syncDirty = true;
    bool m_selectionDirty = true;
    int m_selMp3 = 0, m_selWav = 0, m_selLinks = 0;
};

// The one main window of the run (null before start-up creates it).
frmMain *MainWindow();
void setMainWindow(frmMain *window);
