/*
 * Runs the burn wizard, a tool window listing the files that LibraryDb visits for category 1. The
 * user selects rows, sees their time on disc against the CD capacity, names the disc and burns the
 * selection through runBurnJob and ShowBurnJob. The total is recounted on a mouse release, on a
 * key release after a selection change and on Ctrl+A. A 250 ms timer meanwhile keeps the burn
 * button following whether anything is selected. The constructor records the wizard in g_wizard
 * and gives the audio progress windows callbacks for its visibility and status, which the
 * destructor clears. RunBurnWizardWindow shows a wizard and waits in a local event loop until it
 * is hidden.
 */
#include "ui/burning/burnwizard.h"

#include "audio/progresswindows.h"
#include "burning/burnevents.h"
#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/imagetimes.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/librarydb.h"
#include "library/safefilename.h"
#include "ui/burning/burnprogresswindow.h"
#include "ui/core/formtexts.h"
#include "ui/core/inputboxes.h"
#include "ui/core/listicons.h"
#include "ui/core/splashwindow.h"
#include "ui/core/taggedcontrol.h"
#include "ui/core/windowroutines.h"
#include "ui/library/filerowsmodel.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// setMaxLength cuts typed disc names at 25 characters.
constexpr int CDNameMaxLength = 25;
// Timer1_Timer therefore re-checks the burn button four times a second.
constexpr int TimerIntervalMs = 250;

// The newest wizard; the QPointer turns null when it is destroyed, so BurnWizard() and the audio
// callbacks see null rather than a freed object.
QPointer<frmBrennWiz> g_wizard;

// The progress window exists once a job has run; ask it only then.
bool burnWindowShown()
{
    return burnJob().BurnInProgress && BurningForm()->isVisible();
}

} // namespace

frmBrennWiz *BurnWizard()
{
    return g_wizard;
}

// A tool window with only a title. The callbacks capture nothing and go through g_wizard, so once
// the wizard is gone they return false or do nothing.
frmBrennWiz::frmBrennWiz(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmBrennWiz"));
    setProperty("Tag", QStringLiteral("1001"));
    g_wizard = this;
    buildControls();
    Form_Load();
    AudioProgressWindows &progress = audioProgressWindows();
    progress.burnWizardVisible = [] { return g_wizard && g_wizard->isVisible(); };
    progress.setBurnWizardStatus = [](double value) {
        if (g_wizard)
            g_wizard->setStatus(value);
    };
}

// The callbacks are cleared so audio progress code cannot call into a destroyed wizard.
frmBrennWiz::~frmBrennWiz()
{
    AudioProgressWindows &progress = audioProgressWindows();
    progress.burnWizardVisible = nullptr;
    progress.setBurnWizardStatus = nullptr;
}

void frmBrennWiz::buildControls()
{
    Label1 = TaggedControl<QLabel>(this, "Label1", "5002");
    lstBrenner = TaggedControl<QTreeView>(this, "lstBrenner");
    // The time column sorts by the milliseconds; those and the number stay hidden.
    m_files = new FileRowsModel({{FileField::Title, LoadText(4069)},
                                 {FileField::Time, LoadText(4070)},
                                 {FileField::Ms, QStringLiteral("ms")},
                                 {FileField::Size, LoadText(5373)},
                                 {FileField::Path, LoadText(5371)},
                                 {FileField::Nr, QStringLiteral("Nr")}},
                                QString(), this);
    lstBrenner->setModel(m_files);
    lstBrenner->setRootIsDecorated(false);
    lstBrenner->setUniformRowHeights(true);
    lstBrenner->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Widths are in twips; each zero also hides its column.
    const std::array<int, ColumnCount> widths{3000, 800, 0, 800, 3000, 0};
    for (int column = 0; column < ColumnCount; ++column) {
        lstBrenner->setColumnWidth(column, twipsToPixels(widths[size_t(column)]));
        lstBrenner->setColumnHidden(column, widths[size_t(column)] == 0);
    }
    lstBrenner->header()->setSectionsClickable(true);
    // Key events reach the view itself and mouse releases reach its viewport, so the filter
    // watches both and eventFilter tells them apart by watched.
    lstBrenner->installEventFilter(this);
    lstBrenner->viewport()->installEventFilter(this);

    Label2 = TaggedControl<QLabel>(this, "Label2");
    Label3 = TaggedControl<QLabel>(this, "Label3", "5003");
    txtCDName = TaggedControl<QLineEdit>(this, "txtCDName");
    txtCDName->setMaxLength(CDNameMaxLength);
    InstallNameKeyFilter(txtCDName);
    cmdBrenn = new QToolButton(this);
    cmdBrenn->setObjectName(QStringLiteral("cmdBrenn"));
    cmdBrenn->setProperty("ToolTipText", QStringLiteral("5208"));
    cmdBrenn->setIcon(ListIcon(QStringLiteral("cd")));
    cmdBrenn->setIconSize(QSize(32, 32));
    // Enabled only once there is a selection, by Timer1_Timer or lstBrenner_Click.
    cmdBrenn->setEnabled(false);
    cmdEsc = TaggedControl<QPushButton>(this, "cmdEsc", "5004");
    cmdEsc->setAutoDefault(false);
    Label4 = TaggedControl<QLabel>(this, "Label4", "5370");
    Label4->setWordWrap(true);
    StatusBar = TaggedControl<QStatusBar>(this, "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    Timer1 = new QTimer(this);
    Timer1->setInterval(TimerIntervalMs);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(Label3);
    nameRow->addWidget(txtCDName, 1);
    nameRow->addWidget(cmdBrenn);
    nameRow->addWidget(cmdEsc);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lstBrenner, 1);
    layout->addWidget(Label2);
    layout->addLayout(nameRow);
    layout->addWidget(Label4);
    layout->addWidget(StatusBar);
    resize(twipsToPixels(8200), 460);

    connect(Timer1, &QTimer::timeout, this, &frmBrennWiz::Timer1_Timer);
    connect(cmdBrenn, &QToolButton::clicked, this, &frmBrennWiz::cmdBrenn_Click);
    connect(cmdEsc, &QPushButton::clicked, this, &frmBrennWiz::cmdEsc_Click);
    // Only marks the change; a later key release in eventFilter runs lstBrenner_Click once, which
    // clears the mark.
    connect(lstBrenner->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_selectionChanged = true; });
    connect(lstBrenner->header(), &QHeaderView::sectionClicked, this, &frmBrennWiz::lstBrenner_ColumnClick);
}

void frmBrennWiz::Form_Load()
{
    if (frmSplash *splash = Splash())
        setWindowIcon(splash->windowIcon());
    ApplyFormTexts(this);
    WidenColumnsToHeaders(lstBrenner);
    setWindowTitle(LoadText(1001));
    CenterOnScreen(this);
    // Starts from a zero total, so Label2 shows zero times until the first selection.
    WizardTotal = 0;
    Label2->setText(TotalsText(WizardTotal));
    fillList();
    // Clears the current index without changing the selection, so no row starts as current.
    lstBrenner->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    Timer1->start();
}

// All rows at once.
void frmBrennWiz::fillList()
{
    QList<LibraryWindowsDb::SearchHit> rows;
    // Every file is collected first and the model filled once; each hit is paired with an empty
    // string.
    LibraryDb::visitCategoryFiles(1, QString(), [&rows](const FileRow &file) { rows.append({file, QString()}); });
    m_files->setRows(std::move(rows));
    // Cleared after filling, so the next key release doesn't recount a change nobody made.
    m_selectionChanged = false;
}

QString frmBrennWiz::TotalsText(qint64 totalMs)
{
    return LoadText(4024) + MsToTimeString(totalMs) + LoadText(4025) + RemainingTimeText(totalMs);
}

void frmBrennWiz::lstBrenner_Click()
{
    // Cleared first, so the key-release path in eventFilter doesn't recount the same change again.
    m_selectionChanged = false;
    // By selected rows, not indexes: the index list visits every column.
    qint64 total = 0;
    const QModelIndexList rows = lstBrenner->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        total += m_files->file(row.row()).Time;
    WizardTotal = total;
    // A selection is burned as a CD of its own, with the options of no image.
    const qint64 onDisc = cdImageService().discTimeMs(0, total, rows.size());
    cmdBrenn->setEnabled(WizardTotal > 0 && onDisc <= CDCapacityMs());
    Label2->setText(TotalsText(onDisc));
    // The warning comes on every recount that is over capacity, so each further click while over
    // shows it again.
    if (onDisc > CDCapacityMs())
        MessageBox(LoadText(4026), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(4027));
}

void frmBrennWiz::lstBrenner_ColumnClick(int column)
{
    // Clicking the sorted column again while ascending flips to descending; any other click gives
    // ascending. Starting on another column, three clicks on column 1 give ascending, descending,
    // ascending.
    m_sortOrder =
        column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_files->sort(column, m_sortOrder);
    lstBrenner->header()->setSortIndicator(column, m_sortOrder);
}

// The burn job itself refuses a selection over 74 minutes, with its message.
void frmBrennWiz::Timer1_Timer()
{
    // Runs every 250 ms: any selection enables the button, whatever its total, and no selection
    // disables it.
    cmdBrenn->setEnabled(lstBrenner->selectionModel()->hasSelection());
}

QList<BurnTrack> frmBrennWiz::selectedTracks() const
{
    QList<BurnTrack> tracks;
    // Tracks follow the order SelectedRows returns; each gets false as its last field.
    for (int row : SelectedRows(lstBrenner)) {
        const FileRow &file = m_files->file(row);
        tracks.append({file.Path, file.Title, file.Interpret, file.Time, false});
    }
    return tracks;
}

QString frmBrennWiz::discName() const
{
    // The trimmed name goes through SafeFileName with the window title's text as its second
    // argument.
    return SafeFileName(txtCDName->text().trimmed(), LoadText(1001));
}

// The wizard's selection is burned as it is; it is stored as no image.
void frmBrennWiz::cmdBrenn_Click()
{
    // Image number 0 and no level argument, so runBurnJob uses its default level.
    runBurnJob(selectedTracks(), discName(), this, 0, ShowBurnJob);
}

void frmBrennWiz::cmdEsc_Click()
{
    // While a job's progress window shows, cancelling asks the burner to stop rather than hiding
    // the wizard.
    if (burnWindowShown())
        burnEvents().Burner_UserStop();
    else
        hide();
}

void frmBrennWiz::setStatus(double value)
{
    // The cast truncates: 99.7 shows as "99 %".
    StatusBar->showMessage(QString::number(int(value)) + QStringLiteral(" %"));
}

// Ctrl+A selects every row and counts as one click; a click or a key that
// changed the selection runs the click logic once.
bool frmBrennWiz::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstBrenner && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Consumed with return true, so the view's own select-all handling doesn't run as well.
        if (key->matches(QKeySequence::SelectAll)) {
            lstBrenner->selectAll();
            lstBrenner_Click();
            return true;
        }
    } else if (watched == lstBrenner && event->type() == QEvent::KeyRelease) {
        // Keys that left the selection unchanged skip the recount.
        if (m_selectionChanged)
            lstBrenner_Click();
    } else if (watched == lstBrenner->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // After the list has handled the release, which may change the selection.
        QMetaObject::invokeMethod(this, &frmBrennWiz::lstBrenner_Click, Qt::QueuedConnection);
    }
    // Everything but Ctrl+A on the list goes on to the normal handling.
    return QWidget::eventFilter(watched, event);
}

void frmBrennWiz::keyPressEvent(QKeyEvent *event)
{
    // Escape acts like the cancel button: a stop request or a hide.
    if (event->key() == Qt::Key_Escape) {
        cmdEsc_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmBrennWiz::closeEvent(QCloseEvent *event)
{
    // While progress shows, the close is refused and turned into a stop request; the wizard stays
    // open.
    if (burnWindowShown()) {
        event->ignore();
        burnEvents().Burner_UserStop();
        return;
    }
    QWidget::closeEvent(event);
}

void frmBrennWiz::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Emitted on every hide, closing included, which ends RunBurnWizardWindow's loop.
    Q_EMIT hidden();
}

// The caller goes on once the wizard is hidden; a burn started from it runs
// from the event loop like any other.
void RunBurnWizardWindow()
{
    // The wizard lives in this frame, so once the loop returns it is destroyed and its callbacks
    // are cleared.
    frmBrennWiz wizard;
    QEventLoop untilHidden;
    // Connected before show(), so no hide can be missed.
    QObject::connect(&wizard, &frmBrennWiz::hidden, &untilHidden, &QEventLoop::quit);
    wizard.show();
    untilHidden.exec();
}
