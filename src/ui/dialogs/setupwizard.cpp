/*
 * Runs the first-start wizard, which has three pages: a welcome, the recorder and folder choices,
 * and the places to scan for audio files with minimum sizes. Next checks the current page and
 * moves on. On the last page Next starts a chain of scans, one place after another, and when the
 * chain ends the burn wizard may run and the wizard unloads. m_inNext counts Next handlers not yet
 * finished, and the scan keeps that count raised until the scan ends. An unload asked for
 * meanwhile only hides the window and completes when the count drops to zero. RunSetupWizardWindow
 * pumps events until the window is hidden or gone and reports whether Cancel was confirmed.
 */
#include "ui/dialogs/setupwizard.h"

#include "burning/burnerdetection.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/librarystate.h"
#include "library/scanjob.h"
#include "platform/settingsstore.h"
#include "ui/burning/burnwizard.h"
#include "ui/core/formtexts.h"
#include "ui/core/inputboxes.h"
#include "ui/core/splashwindow.h"
#include "ui/core/taggedcontrol.h"
#include "ui/core/windowroutines.h"
#include "ui/dialogs/folderchoice.h"
#include "ui/dialogs/recordercombos.h"
#include "ui/library/placelist.h"
#include "ui/library/scanprogress.h"
#include "ui/library/updowncontrol.h"
#include "ui/mainwindow/mainwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Step of the up/down controls, in KB.
constexpr int SizeStep = 100;
constexpr int MaxPathLength = 240;

QLineEdit *sizeBox(QWidget *parent, const char *name)
{
    auto *box = TaggedControl<QLineEdit>(parent, name);
    box->setAlignment(Qt::AlignRight);
    // Four digits, so at most 9999 can be typed.
    box->setMaxLength(4);
    box->setFixedWidth(60);
    return box;
}

QLabel *picture(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Without a main window the picture stays empty.
    if (frmMain *main = MainWindow())
        label->setPixmap(main->windowIcon().pixmap(64, 64));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label->setFixedWidth(80);
    return label;
}

// A number box's value, decimals dropped, when it is within its limits.
bool sizeWithin(const QLineEdit *box, int maximum, qint32 &value)
{
    const std::optional<qint32> number = NumberBoxValue(box);
    // On refusal value is left untouched, so storeSizes keeps the old setting for an out-of-range
    // box.
    if (!number || *number < 0 || *number > maximum)
        return false;
    value = *number;
    return true;
}

// The stored settings are the ones this start read (not defaults it wrote
// just now): a finished start stores the version last.
bool storedSettingsFound()
{
    QString version;
    // A missing value, or one from another version, counts as not found.
    return ReadValue(HKEY_CURRENT_USER, settings().SettingsKey, QStringLiteral("version"), version)
        && version == appState().CurrentVersion;
}

} // namespace

frmWizard::frmWizard(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWizard"));
    setProperty("Tag", QStringLiteral("1001"));
    buildControls();
    Form_Load();
}

std::function<void()> &frmWizard::burnWizardRunner()
{
    // Defaults to the burn wizard. It is returned by reference so callers can replace it.
    static std::function<void()> runner = RunBurnWizardWindow;
    return runner;
}

void frmWizard::buildControls()
{
    Pages = new QStackedWidget(this);
    // Page indices 0, 1 and 2 are the numbers that page() returns and that cmdFwd_Click switches
    // on.
    Pages->addWidget(Seite[0] = buildWelcomePage());
    Pages->addWidget(Seite[1] = buildFolderPage());
    Pages->addWidget(Seite[2] = buildScanPage());

    cmdCancel = TaggedControl<QPushButton>(this, "cmdCancel", "5316");
    cmdSkip = TaggedControl<QPushButton>(this, "cmdSkip", "5317");
    cmdBack = TaggedControl<QPushButton>(this, "cmdBack", "5102");
    cmdFwd = TaggedControl<QPushButton>(this, "cmdFwd", "5103");
    // Only Next is a default button, so Enter in a box presses Next.
    for (QPushButton *button : {cmdCancel, cmdSkip, cmdBack})
        button->setAutoDefault(false);
    cmdFwd->setDefault(true);
    cmdBack->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSkip);
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdFwd);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    resize(560, 400);

    connect(cmdFwd, &QPushButton::clicked, this, &frmWizard::cmdFwd_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmWizard::cmdBack_Click);
    connect(cmdSkip, &QPushButton::clicked, this, &frmWizard::cmdSkip_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWizard::cmdCancel_Click);
    // The page builders ran first, so these controls already exist.
    connect(cmdDatPath, &QPushButton::clicked, this, &frmWizard::cmdDatPath_Click);
    connect(cmdTmpPath, &QPushButton::clicked, this, &frmWizard::cmdTmpPath_Click);
    connect(txtDatPath, &QLineEdit::textChanged, this, &frmWizard::pathChanged);
    connect(txtTmpPath, &QLineEdit::textChanged, this, &frmWizard::pathChanged);
    // itemChanged fires when a place is ticked or unticked, which updates Next.
    connect(lstDrives, &QListWidget::itemChanged, this, &frmWizard::lstDrives_Click);
    connect(cmdAddFolder, &QPushButton::clicked, this, [this] { AddPlaceFromBrowser(lstDrives, this); });
    // Stores the choice at once, before OK or finish.
    connect(chkAssStart, &QCheckBox::toggled, this, [](bool ticked) { settings().StartWiz = ticked; });
    connect(txtMinWAV, &QLineEdit::textChanged, this, [this] { CheckNumberBox(txtMinWAV, 0, MaxMinWav); });
    connect(txtMinMP3, &QLineEdit::textChanged, this, [this] { CheckNumberBox(txtMinMP3, 0, MaxMinMp3); });
    // Lets eventFilter check a size box when it loses the focus.
    txtMinWAV->installEventFilter(this);
    txtMinMP3->installEventFilter(this);
}

QWidget *frmWizard::buildWelcomePage()
{
    auto *page = new QWidget;
    Label1[0] = TaggedControl<QLabel>(page, "Label1_0", "5089");
    QFont heading = Label1[0]->font();
    heading.setBold(true);
    heading.setPointSizeF(13.5);
    Label1[0]->setFont(heading);
    Label4 = TaggedControl<QLabel>(page, "Label4");
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *text = new QVBoxLayout;
    text->addWidget(Label1[0]);
    text->addWidget(Label4, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(picture(page));
    layout->addLayout(text, 1);
    return page;
}

QWidget *frmWizard::buildFolderPage()
{
    auto *page = new QWidget;
    Label1[1] = TaggedControl<QLabel>(page, "Label1_1", "5096");
    cmbBrenner = TaggedControl<QComboBox>(page, "cmbBrenner");
    Label1[3] = TaggedControl<QLabel>(page, "Label1_3", "5097");
    cmbTreiber = TaggedControl<QComboBox>(page, "cmbTreiber");
    Label2 = TaggedControl<QLabel>(page, "Label2", "5098");
    Label3 = TaggedControl<QLabel>(page, "Label3", "5100");
    txtDatPath = TaggedControl<QLineEdit>(page, "txtDatPath");
    txtTmpPath = TaggedControl<QLineEdit>(page, "txtTmpPath");
    cmdDatPath = TaggedControl<QPushButton>(page, "cmdDatPath", "5099");
    cmdTmpPath = TaggedControl<QPushButton>(page, "cmdTmpPath", "5101");
    for (QLabel *label : {Label2, Label3})
        label->setWordWrap(true);
    for (QLineEdit *box : {txtDatPath, txtTmpPath}) {
        box->setMaxLength(MaxPathLength);
        InstallNameKeyFilter(box);
    }
    for (QPushButton *button : {cmdDatPath, cmdTmpPath})
        button->setAutoDefault(false);
    // Created here but filled only in Form_Load, and only when a recorder is available.
    m_combos = new RecorderCombos(QStringLiteral("frmWizard"), cmbBrenner, cmbTreiber);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1[1], 0, 0, 1, 2);
    grid->addWidget(cmbBrenner, 1, 0, 1, 2);
    grid->addWidget(Label1[3], 2, 0, 1, 2);
    grid->addWidget(cmbTreiber, 3, 0, 1, 2);
    grid->addWidget(Label2, 4, 0, 1, 2);
    grid->addWidget(txtDatPath, 5, 0);
    grid->addWidget(cmdDatPath, 5, 1);
    grid->addWidget(Label3, 6, 0, 1, 2);
    grid->addWidget(txtTmpPath, 7, 0);
    grid->addWidget(cmdTmpPath, 7, 1);
    grid->setRowStretch(8, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(picture(page));
    layout->addLayout(grid, 1);
    return page;
}

QWidget *frmWizard::buildScanPage()
{
    auto *page = new QWidget;
    Label1[2] = TaggedControl<QLabel>(page, "Label1_2", "5090");
    Label1[2]->setWordWrap(true);
    optAuswahl[0] = TaggedControl<QRadioButton>(page, "optAuswahl_0", "5091");
    optAuswahl[1] = TaggedControl<QRadioButton>(page, "optAuswahl_1", "5092");
    // The first option runs the burn wizard after the scan (see finishAfterScan).
    optAuswahl[0]->setChecked(true);
    Label9 = TaggedControl<QLabel>(page, "Label9", "5093");
    lstDrives = TaggedControl<QListWidget>(page, "lstDrives");
    cmdAddFolder = TaggedControl<QPushButton>(page, "cmdAddFolder", "8028");
    cmdAddFolder->setAutoDefault(false);
    aniSearch = TaggedControl<QProgressBar>(page, "aniSearch");
    // A range of 0 to 0 gives a busy bar. It stays hidden until a scan runs.
    aniSearch->setRange(0, 0);
    aniSearch->setTextVisible(false);
    aniSearch->setVisible(false);
    scanProgress = new ScanProgress(page);

    auto *sizes = TaggedControl<QGroupBox>(page, "Frame1", "5094");
    txtMinWAV = sizeBox(sizes, "txtMinWAV");
    UpDown1 = new UpDownControl(txtMinWAV, 0, MaxMinWav, SizeStep, sizes);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    txtMinMP3 = sizeBox(sizes, "txtMinMP3");
    UpDown2 = new UpDownControl(txtMinMP3, 0, MaxMinMp3, SizeStep, sizes);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    auto *sizeGrid = new QGridLayout(sizes);
    sizeGrid->addWidget(new QLabel(QStringLiteral("WAV:"), sizes), 0, 0);
    sizeGrid->addWidget(txtMinWAV, 0, 1);
    sizeGrid->addWidget(UpDown1, 0, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("KB"), sizes), 0, 3);
    sizeGrid->addWidget(new QLabel(QStringLiteral("MP3:"), sizes), 1, 0);
    sizeGrid->addWidget(txtMinMP3, 1, 1);
    sizeGrid->addWidget(UpDown2, 1, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("KB"), sizes), 1, 3);
    sizeGrid->setColumnStretch(4, 1);

    chkAssStart = TaggedControl<QCheckBox>(page, "chkAssStart", "5095");
    // Ticked by default. Form_Load unticks it when there is no recorder.
    chkAssStart->setChecked(true);

    auto *column = new QVBoxLayout;
    column->addWidget(Label1[2]);
    column->addWidget(optAuswahl[0]);
    column->addWidget(optAuswahl[1]);
    column->addWidget(Label9);
    column->addWidget(lstDrives, 1);
    auto *belowPlaces = new QHBoxLayout;
    belowPlaces->addWidget(cmdAddFolder, 0, Qt::AlignTop);
    belowPlaces->addStretch();
    belowPlaces->addWidget(sizes);
    column->addLayout(belowPlaces);
    column->addWidget(aniSearch);
    column->addWidget(scanProgress->lblFolder);
    column->addWidget(scanProgress->lblAdded);
    column->addWidget(chkAssStart);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(picture(page));
    layout->addLayout(column, 1);
    return page;
}

void frmWizard::Form_Load()
{
    WriteLog(QStringLiteral("frmWizard.Form_Load: begin"));
    if (frmMain *main = MainWindow())
        setWindowIcon(main->windowIcon());
    WizardDone = false;
    ApplyFormTexts(this);
    CenterOnScreen(this);
    {
        // Quiet, so loading the list does not run lstDrives_Click.
        const QSignalBlocker quiet(lstDrives);
        LoadPlaceList(lstDrives);
    }
    m_settingsFound = storedSettingsFound();

    const BurnerState &recorders = burners();
    // With no recorder, the second option is picked and the start-up option unticked, so
    // finishAfterScan never starts the burn wizard.
    if (recorders.BurnerCount == 0) {
        for (QWidget *control : {static_cast<QWidget *>(cmbBrenner), static_cast<QWidget *>(cmbTreiber),
                                 static_cast<QWidget *>(Label1[1]), static_cast<QWidget *>(Label1[2]),
                                 static_cast<QWidget *>(Label1[3]), static_cast<QWidget *>(optAuswahl[0]),
                                 static_cast<QWidget *>(optAuswahl[1]), static_cast<QWidget *>(chkAssStart)})
            control->setEnabled(false);
        optAuswahl[1]->setChecked(true);
        chkAssStart->setChecked(false);
    }
    // The multi-recorder notice matters only with two or more recorders. Fewer counts as already
    // shown.
    MultiRecorderNoticeShown = recorders.BurnerCount < 2;
    if (recorders.BurnerAvailable)
        m_combos->fill();

    Label4->setText(LoadText(102) + QStringLiteral("\n\n") + LoadText(103) + QStringLiteral("\n\n") + LoadText(104));
    txtDatPath->setText(settings().dataPath);
    txtTmpPath->setText(settings().tempPath);
    showPage(0);
    // Updates Next for the path boxes, so even the welcome page needs both paths to be non-empty.
    pathChanged();
    txtMinWAV->setText(QString::number(settings().minWav));
    txtMinMP3->setText(QString::number(settings().minMP3));
    if (frmSplash *splash = Splash())
        splash->hide();
}

void frmWizard::setDriveLines(const QStringList &lines)
{
    {
        const QSignalBlocker quiet(lstDrives);
        SetPlaceLines(lstDrives, lines);
    }
    // Runs once after the quiet update, so Next matches the new ticks.
    lstDrives_Click();
}

int frmWizard::page() const
{
    return Pages->currentIndex();
}

void frmWizard::showPage(int index)
{
    Pages->setCurrentIndex(index);
}

void frmWizard::pathChanged()
{
    cmdFwd->setEnabled(!txtDatPath->text().isEmpty() && !txtTmpPath->text().isEmpty());
}

void frmWizard::lstDrives_Click()
{
    bool ticked = false;
    // Stops at the first ticked place.
    for (int i = 0; i < lstDrives->count() && !ticked; ++i)
        ticked = lstDrives->item(i)->checkState() == Qt::Checked;
    // On any page but the scan page this disables Next.
    cmdFwd->setEnabled(ticked && page() == 2);
}

// A folder is stored only once it is a full path that exists (or was
// created): a refused text never reaches the settings.
bool frmWizard::acceptFolder(QLineEdit *box, QString &setting)
{
    box->setText(SlashToBackslash(box->text()));
    const QString folder = TypedFolder(box->text());
    // A message appears only for a path that is not full; a ConfirmFolder refusal shows none here.
    if (folder.isEmpty())
        MessageBox(LoadText(8063), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(5338));
    if (folder.isEmpty() || !ConfirmFolder(folder)) {
        box->setFocus();
        appState().CancelFlag = true;
        return false;
    }
    // The box shows the normalised folder: "/music//" becomes "/music".
    box->setText(folder);
    setting = folder;
    return true;
}

bool frmWizard::checkSizes()
{
    // Short-circuits, so the MP3 box is not checked when the WAV box fails.
    return CheckNumberBox(txtMinWAV, 0, MaxMinWav) && CheckNumberBox(txtMinMP3, 0, MaxMinMp3);
}

void frmWizard::storeSizes()
{
    sizeWithin(txtMinWAV, MaxMinWav, settings().minWav);
    sizeWithin(txtMinMP3, MaxMinMp3, settings().minMP3);
}

void frmWizard::cmdFwd_Click()
{
    // After Skip, Cancel or a finished scan, Next does nothing.
    if (WizardDone)
        return;
    // Counted before the switch. Every branch except the scan balances the count through
    // leaveNext.
    ++m_inNext;
    switch (page()) {
    case 2:
        if (!checkSizes())
            break;
        // Next stays in progress until the scan has ended.
        runScan();
        return;
    case 1:
        // The data folder is stored as soon as it is accepted, even if the temp folder is then
        // refused.
        if (!acceptFolder(txtDatPath, settings().dataPath) || !acceptFolder(txtTmpPath, settings().tempPath))
            break;
        showPage(2);
        // Next stays off until a place is ticked. lstDrives_Click turns it back on if one already
        // is.
        cmdFwd->setEnabled(false);
        lstDrives_Click();
        break;
    default:
        showPage(1);
        cmdBack->setEnabled(true);
        // Shown once, on the first move to the folder page.
        if (!MultiRecorderNoticeShown) {
            MessageBox(LoadText(6015) + QStringLiteral("\r\n") + LoadText(6016), MsgButtons::Ok, MsgIcon::Information,
                       LoadText(1001));
            cmbBrenner->setFocus();
            MultiRecorderNoticeShown = true;
        }
        break;
    }
    leaveNext();
}

void frmWizard::leaveNext()
{
    --m_inNext;
    // The last Next handler to finish carries out an unload that arrived meanwhile.
    if (m_inNext == 0 && m_unloadPending)
        unloadWizard();
}

void frmWizard::finishAfterScan()
{
    if (!WizardDone) {
        // The burn wizard runs only for the first option with a recorder available, and the window
        // is hidden first.
        if (optAuswahl[0]->isChecked() && burners().BurnerAvailable) {
            hide();
            burnWizardRunner()();
        }
        settings().StartWiz = chkAssStart->isChecked();
        WizardDone = true;
        unloadWizard();
    }
    // Balances the count raised by the Next that started the scan. With m_inNext at 1,
    // unloadWizard above only marks the unload as pending; this call drops the count to 0 and then
    // unloads.
    leaveNext();
}

void frmWizard::cmdBack_Click()
{
    // Going from the folder page back to the welcome page disables Back. Going back from the scan
    // page turns Next on again.
    if (page() == 1) {
        showPage(0);
        cmdBack->setEnabled(false);
        cmdFwd->setEnabled(true);
    } else if (page() == 2) {
        showPage(1);
        cmdFwd->setEnabled(true);
    }
}

void frmWizard::setScanInputsEnabled(bool enabled)
{
    // Disabled during the scan. Skip and Cancel stay usable.
    for (QWidget *control :
         std::initializer_list<QWidget *>{UpDown1, UpDown2, txtMinWAV, txtMinMP3, lstDrives, cmdAddFolder})
        control->setEnabled(enabled);
}

void frmWizard::runScan()
{
    aniSearch->setVisible(true);
    cmdFwd->setEnabled(false);
    cmdBack->setEnabled(false);
    storeSizes();
    setScanInputsEnabled(false);
    // A refused folder or a cancelled browse left the flag set.
    appState().CancelFlag = false;
    // The ticked places are read once, so later ticks do not change this scan.
    m_placesToScan = CheckedPlaces(lstDrives);
    scanProgress->begin();
    scanNextPlace();
}

void frmWizard::scanNextPlace()
{
    // Each scan's completion callback calls this again, so the places are scanned one at a time in
    // list order. Once WizardDone is set, by Skip or Cancel for example, the chain stops before
    // the next place.
    if (!m_placesToScan.isEmpty() && !WizardDone) {
        scanProgress->scan(m_placesToScan.takeFirst(), [this] { scanNextPlace(); });
        return;
    }
    m_placesToScan.clear();
    aniSearch->setVisible(false);
    scanProgress->finish();
    setScanInputsEnabled(true);
    finishAfterScan();
}

void frmWizard::cmdDatPath_Click()
{
    BrowseIntoBox(txtDatPath, this);
}

void frmWizard::cmdTmpPath_Click()
{
    BrowseIntoBox(txtTmpPath, this);
}

void frmWizard::cmdSkip_Click()
{
    // Only Yes skips.
    if (MessageBox(LoadText(5320), MsgButtons::YesNo, MsgIcon::Question, LoadText(5321)) != MsgAnswer::Yes)
        return;
    WriteLog(QStringLiteral("cmdSkip_Click: Set Skipping to True"));
    WizardDone = true;
    // A Skip during a scan only marks the unload as pending; it completes when the scan's Next
    // finishes.
    appState().CancelFlag = true;
    settings().StartWiz = false;
    Pages->hide();
    unloadWizard();
}

void frmWizard::cmdCancel_Click()
{
    if (MessageBox(LoadText(5318), MsgButtons::YesNo, MsgIcon::Question, LoadText(5319)) != MsgAnswer::Yes)
        return;
    WizardDone = true;
    hide();
    // Settings found at this start are read back. Otherwise the indices are reset and the stored
    // settings deleted, so the next start again finds none.
    if (m_settingsFound) {
        // Settings this start found stay as they were stored.
        ReadSettings();
    } else {
        settings().BrennerIndex = 0;
        settings().TreiberIndex = 0;
        DeleteSettings();
    }
    // RunSetupWizardWindow records the exit request. The hide above already ends its loop, and it
    // then deletes the window itself.
    Q_EMIT exitRequested();
}

// Inside a running scan the window only hides; the unload follows when the
// Next handler that runs the scan has returned.
void frmWizard::unloadWizard()
{
    hide();
    // For example, Skip pressed during a scan finds m_inNext at 1 and only hides the window.
    if (m_inNext > 0) {
        m_unloadPending = true;
        return;
    }
    m_unloadPending = false;
    Form_Unload();
    // The QPointer in RunSetupWizardWindow becomes null once this deletion runs.
    deleteLater();
}

void frmWizard::Form_Unload()
{
    Settings &s = settings();
    storeSizes();
    for (int i = 0; i < lstDrives->count(); ++i) {
        if (lstDrives->item(i)->checkState() == Qt::Checked) {
            // The first ticked place is stored. With none ticked, the old value stays.
            s.chkdDrive = qint16(i);
            break;
        }
    }
    StorePlaceChoice(lstDrives);
    WriteSettings();
    library().currentCategory = 1;
    if (frmMain *main = MainWindow())
        main->LoadControls();
}

// Escape does nothing.
void frmWizard::reject()
{
}

void frmWizard::closeEvent(QCloseEvent *event)
{
    // The window leaves only through Skip, Cancel or a finished scan.
    event->ignore();
}

bool frmWizard::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a size box for another control of this window checks it; a
    // message box taking the focus does not.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Active-window and popup focus changes are skipped, so a message box taking the focus
        // triggers no check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtMinWAV)
                CheckNumberBox(txtMinWAV, 0, MaxMinWav);
            else if (watched == txtMinMP3)
                CheckNumberBox(txtMinMP3, 0, MaxMinMp3);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool RunSetupWizardWindow()
{
    // Has no parent. The QPointer becomes null if the wizard deletes itself.
    QPointer<frmWizard> wizard = new frmWizard;
    bool leave = false;
    QObject::connect(wizard, &frmWizard::exitRequested, wizard, [&leave] { leave = true; });
    wizard->show();
    // Waits for events rather than spinning. It stops once the window is hidden or deleted, which
    // happens on Skip, Cancel or the end of the scan.
    while (wizard && wizard->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A pending deleteLater may not have run yet. Deleting a null pointer does nothing.
    delete wizard.data();
    // True unless Cancel was confirmed.
    return !leave;
}
