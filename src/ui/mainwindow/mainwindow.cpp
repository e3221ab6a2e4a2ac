#include "ui/mainwindow/mainwindow.h"

#include "audio/playerservice.h"
#include "burning/burnstate.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "platform/appfolder.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdpanelists.h"
#include "ui/core/itemkeys.h"
#include "ui/core/splashwindow.h"
#include "ui/core/windowroutines.h"
#include "ui/library/categorytree.h"
#include "ui/library/libraryviews.h"
#include "ui/library/links.h"
#include "ui/mainwindow/paneevents.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
frmMain *g_mainWindow = nullptr;

constexpr QSize MinimumSize(800, 600);
// The first size on a screen that has room for it; the window then grows
// and maximises freely, the extra room going to the tree and the lists.
constexpr QSize StartSize(1024, 768);
} // namespace

frmMain *MainWindow()
{
    return g_mainWindow;
}

void setMainWindow(frmMain *window)
{
    g_mainWindow = window;
    SetCDCombo(window ? window->cmbCDs : nullptr);
    SetDialogOwner(window);
}

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
    , TopIcons(TopIconSets())
    , BotIcons(BotIconSets())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(LoadText(1001));
    setMinimumSize(MinimumSize);
    BuildMainMenus(Menus, menuBar(), this);
    buildControls();
    CurrentEditMenu = Menus.mnuBearb;
    connectCommands();
    connectPlayer();
    followLibrary();
    watchPaneSelections();
    // The panes reach the window through MainWindow() while it loads.
    if (!g_mainWindow)
        setMainWindow(this);
    loadWindow();
    MainTimer->start();
}

frmMain::~frmMain()
{
    // The child widgets still send events and emit signals while QWidget's
    // destructor deletes them, when this window's own part is already gone:
    // cut every way back into the window first.
    qDeleteAll(findChildren<PaneEventFilter *>(Qt::FindDirectChildrenOnly));
    const QList<QObject *> descendants = findChildren<QObject *>();
    for (QObject *child : descendants)
        disconnect(child, nullptr, this, nullptr);
    if (g_mainWindow == this)
        setMainWindow(nullptr);
}

void frmMain::followLibrary()
{
    // The list reloads when the category it shows changed; the tree when
    // the categories did, keeping its node.
    const auto reloadShown = [this](qint32 category) {
        const QTreeWidgetItem *node = treKategorie->currentItem();
        const bool showsImage = node && node->parent() && ItemKey(node->parent()) == LoadText(7002);
        if (g_mainWindow == this && !showsImage && library().currentCategory == category)
            LoadHitCollection();
    };
    connect(&libraryService(), &LibraryService::filesChanged, this, reloadShown);
    connect(&libraryService(), &LibraryService::linksChanged, this, reloadShown);
    connect(&libraryService(), &LibraryService::categoriesChanged, this, [this] {
        if (g_mainWindow == this)
            loadTree();
    });
}

void frmMain::loadLogo()
{
    const QString folder = ApplicationFolder();
    const QString path =
        folder.endsWith(QLatin1Char('/')) ? folder + QStringLiteral("logo.avi") : folder + QStringLiteral("/logo.avi");
    if (QFileInfo(path).isFile()) {
        LogoMovie = new QMovie(path, QByteArray(), this);
        if (LogoMovie->isValid()) {
            Logo->setMovie(LogoMovie);
            LogoMovie->jumpToFrame(0);
            return;
        }
        delete LogoMovie;
        LogoMovie = nullptr;
    }
    Logo->setVisible(false);
}

void frmMain::loadWindow()
{
    ScaleFormToScreen(this);
    loadLogo();
    ExitConfirmed = false;

    cmbType->blockSignals(true);
    cmbType->clear();
    for (int text = 4036; text <= 4039; ++text)
        cmbType->addItem(LoadText(qint16(text)));
    cmbType->setCurrentIndex(0);
    cmbType->blockSignals(false);
    cmbType_Click();

    lblVol->setText(QString::number(playerService().volume()));
    LoadFavorites();
    // The tree only: whoever shows the window fills the list once (LoadControls),
    // after the library is ready.
    library().currentCategory = 1;
    loadTree();

    for (int i = 0; i <= 11; ++i)
        SetButtonState(i, ButtonNormal);
    // The player's pictures until its own rule first sets them.
    for (int i = 12; i <= 25; ++i)
        SetButtonState(i, ButtonNormal);
    ActivePane = lstFiles;
    FirstResize = true;
}

void frmMain::selectNodeByKey(const QString &key)
{
    if (QTreeWidgetItem *node = FindNode(treKategorie, key)) {
        const QSignalBlocker quiet(treKategorie);
        treKategorie->setCurrentItem(node);
        treKategorie->scrollToItem(node);
    }
}

void frmMain::LoadControls()
{
    QTreeWidgetItem *node = loadTree();
    if (node && node->parent()) {
        if (ItemKey(node->parent()) != LoadText(7002)) {
            LoadHitCollection();
        } else {
            cdImageState().ShownCDNr = CDKeyNumber(ItemKey(node));
            ShowCDInFileList();
        }
    }
}

QTreeWidgetItem *frmMain::loadTree()
{
    // The previous node by key, so highlight and list agree after the rebuild.
    const QString previous = ItemKey(treKategorie->currentItem());
    treKategorie->blockSignals(true);
    LoadCategoryTree(treKategorie, TreeWithCDImages);
    QTreeWidgetItem *node = previous.isEmpty() ? nullptr : FindNode(treKategorie, previous);
    if (!node)
        node = FindNode(treKategorie, CategoryNodeKey(1));
    if (node) {
        treKategorie->setCurrentItem(node);
        treKategorie->scrollToItem(node);
    }
    treKategorie->blockSignals(false);
    cmbCDs_Load();
    return node;
}

void frmMain::ListFiles_Load()
{
    QTreeWidgetItem *node = treKategorie->currentItem();
    if (!node || cmbCDs->currentIndex() < 0)
        return;
    if (!node->parent() || ItemKey(node->parent()) != LoadText(7002)) {
        LoadHitCollection();
        return;
    }
    ShowCDInFileList();
    if (CDKeyNumber(SelectedCDKey()) == CDKeyNumber(ItemKey(node)))
        FillCDList(lstBrenner);
}

void frmMain::cmbCDs_Load()
{
    LoadCDCombo();
}

void frmMain::cmbCDs_Click()
{
    WaitTimer();
    RefreshCDPane();
}

void frmMain::mnuEnde_Click()
{
    ExitConfirmed = false;
    if (MessageBox(LoadText(5318), MsgButtons::YesNo, MsgIcon::Question, LoadText(5319)) != MsgAnswer::Yes)
        return;
    ExitConfirmed = true;
    close();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The window cannot go while a burn writes (Qt closes disabled windows).
    if (burnJob().BurnInProgress) {
        event->ignore();
        return;
    }
    if (!ExitConfirmed) {
        if (MessageBox(LoadText(5318), MsgButtons::YesNo, MsgIcon::Question, LoadText(5319)) != MsgAnswer::Yes) {
            event->ignore();
            return;
        }
        ExitConfirmed = true;
    }
    MainTimer->stop();
    event->accept();
    CloseHitDatabase();
}

void frmMain::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    Q_EMIT hidden();
}

void frmMain::paintEvent(QPaintEvent *event)
{
    // The splash window goes away once the main window shows itself.
    if (Splash() && Splash()->isVisible())
        Splash()->hide();
    QMainWindow::paintEvent(event);
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FirstResize) {
        FirstResize = false;
        if (!isMaximized() && !isFullScreen()) {
            const QSize room = screen() ? screen()->availableGeometry().size() : StartSize;
            resize(StartSize.boundedTo(room).expandedTo(MinimumSize));
            CenterOnScreen(this);
        }
        // The tree was scrolled to its selection before it had a height, which
        // hides the root line; scroll again once the layout has sized it.
        QTimer::singleShot(0, this, [this] {
            treKategorie->scrollToTop();
            if (QTreeWidgetItem *node = treKategorie->currentItem())
                treKategorie->scrollToItem(node);
        });
    }
}
