/*
 * Runs the settings dialog, whose three tabs hold the folder and disc options, the recorder and
 * burn options, and the start-up options. Construction builds the widgets, then Form_Load fills
 * them from the settings and starts the recording engine; without a recorder the recorder tab
 * stays disabled and its lists empty. Leaving a tab offers to create missing folders. OK checks
 * both folders before writing any setting. Cancel, Escape and the close button put back the
 * recorder and driver indices remembered at load.
 */
#include "ui/dialogs/settingsdialog.h"

#include "burning/recordingengine.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
#include "ui/cdimages/cdpanelists.h"
#include "ui/core/formtexts.h"
#include "ui/core/inputboxes.h"
#include "ui/core/modalwindow.h"
#include "ui/core/taggedcontrol.h"
#include "ui/core/windowroutines.h"
#include "ui/dialogs/folderchoice.h"
#include "ui/mainwindow/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Trace level given to the engine when CD log mode is on.
constexpr qint16 CdLogTraceLevel = 120;
constexpr int FolderBoxMaxLength = 240;
constexpr int RecorderTab = 1;
constexpr int SpeedEntries = 5;

QLineEdit *folderBox(QWidget *parent, const char *name)
{
    auto *box = TaggedControl<QLineEdit>(parent, name);
    box->setMaxLength(FolderBoxMaxLength);
    box->setMinimumWidth(300);
    InstallNameKeyFilter(box);
    return box;
}

// "1x", "2x", "4x", "6x", "8x": entry i stands for speed 2 × i (1 for i = 0).
int speedEntryOf(qint16 burnSpeed)
{
    // Integer division picks the entry: speed 5 gives 2 ("4x"), speed 1 gives 0, and speed 16 is
    // clamped to 4 ("8x").
    return std::clamp(burnSpeed / 2, 0, SpeedEntries - 1);
}

qint16 speedOfEntry(int entry)
{
    // Inverse of speedEntryOf: entry 0 gives 1 and entry 4 gives 8. Odd speeds come back rounded
    // down: 3 becomes entry 1, then speed 2.
    return qint16(std::max(2 * entry, 1));
}

} // namespace

frmProp::frmProp(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmProp"));
    setProperty("Tag", QStringLiteral("5031"));
    buildControls();
    Form_Load();
}

void frmProp::buildControls()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto *files = new QWidget(SSTab1);
    Label2 = TaggedControl<QLabel>(files, "Label2", "5033");
    txtDatPath = folderBox(files, "txtDatPath");
    cmdDatPath = TaggedControl<QPushButton>(files, "cmdDatPath", "5034");
    Label3 = TaggedControl<QLabel>(files, "Label3", "5035");
    txtTmpPath = folderBox(files, "txtTmpPath");
    cmdTmpPath = TaggedControl<QPushButton>(files, "cmdTmpPath", "5036");
    chkTagTitles = TaggedControl<QCheckBox>(files, "chkTagTitles", "8136");
    chkVerifyImage = TaggedControl<QCheckBox>(files, "chkVerifyImage", "8143");
    chkVerifyDisc = TaggedControl<QCheckBox>(files, "chkVerifyDisc", "8147");
    lblDiscSize = TaggedControl<QLabel>(files, "lblDiscSize", "8139");
    cmbDiscSize = TaggedControl<QComboBox>(files, "cmbDiscSize");
    // Item data is the disc length in minutes. findData reads it at load and currentData at OK.
    cmbDiscSize->addItem(LoadText(8140), 74);
    cmbDiscSize->addItem(LoadText(8141), 80);
    auto *filesGrid = new QGridLayout(files);
    filesGrid->addWidget(Label2, 0, 0, 1, 2);
    filesGrid->addWidget(txtDatPath, 1, 0);
    filesGrid->addWidget(cmdDatPath, 1, 1);
    filesGrid->addWidget(Label3, 2, 0, 1, 2);
    filesGrid->addWidget(txtTmpPath, 3, 0);
    filesGrid->addWidget(cmdTmpPath, 3, 1);
    filesGrid->addWidget(chkTagTitles, 4, 0, 1, 2);
    auto *discSize = new QHBoxLayout;
    discSize->addWidget(lblDiscSize);
    discSize->addWidget(cmbDiscSize);
    discSize->addStretch();
    filesGrid->addLayout(discSize, 5, 0, 1, 2);
    filesGrid->addWidget(chkVerifyImage, 6, 0, 1, 2);
    filesGrid->addWidget(chkVerifyDisc, 7, 0, 1, 2);
    filesGrid->setRowStretch(8, 1);

    auto *recorder = new QWidget(SSTab1);
    // The Label1 slots are not in row order. Form_Load enables or disables all four together.
    Label1[1] = TaggedControl<QLabel>(recorder, "Label1_1", "5038");
    cmbBrenner = TaggedControl<QComboBox>(recorder, "cmbBrenner");
    Label1[0] = TaggedControl<QLabel>(recorder, "Label1_0", "5039");
    cmbTreiber = TaggedControl<QComboBox>(recorder, "cmbTreiber");
    Label1[2] = TaggedControl<QLabel>(recorder, "Label1_2", "5345");
    cmbSpeed = TaggedControl<QComboBox>(recorder, "cmbSpeed");
    Label1[3] = TaggedControl<QLabel>(recorder, "Label1_3", "5346");
    cmbMethod = TaggedControl<QComboBox>(recorder, "cmbMethod");
    auto *recorderGrid = new QGridLayout(recorder);
    const std::array<QWidget *, 8> rows{Label1[1], cmbBrenner, Label1[0], cmbTreiber,
                                        Label1[2], cmbSpeed,   Label1[3], cmbMethod};
    for (int i = 0; i < int(rows.size()); ++i)
        recorderGrid->addWidget(rows[size_t(i)], i, 0);
    recorderGrid->setRowStretch(int(rows.size()), 1);

    auto *wizard = new QWidget(SSTab1);
    chkAssStart = TaggedControl<QCheckBox>(wizard, "chkAssStart", "5041");
    chkUpdate = TaggedControl<QCheckBox>(wizard, "chkUpdate", "5042");
    auto *wizardLayout = new QVBoxLayout(wizard);
    wizardLayout->addWidget(chkAssStart);
    wizardLayout->addWidget(chkUpdate);
    wizardLayout->addStretch();

    // The tabs start untitled. Each tab carries its text number as tab data.
    SSTab1->addTab(files, QString());
    SSTab1->addTab(recorder, QString());
    SSTab1->addTab(wizard, QString());
    const std::array<const char *, 3> tabTexts{"5032", "5037", "5040"};
    for (int i = 0; i < int(tabTexts.size()); ++i)
        SSTab1->tabBar()->setTabData(i, QLatin1String(tabTexts[size_t(i)]));

    QHBoxLayout *buttons = OkCancelRow(this, OKButton, "5043", CancelButton, "5044");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, &frmProp::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmProp::CancelButton_Click);
    connect(cmdDatPath, &QPushButton::clicked, this, [this] { BrowseIntoBox(txtDatPath, this); });
    connect(cmdTmpPath, &QPushButton::clicked, this, [this] { BrowseIntoBox(txtTmpPath, this); });
    // currentChanged reports the new tab only, so m_shownTab supplies the tab being left.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = m_shownTab;
        m_shownTab = tab;
        SSTab1_Click(previous);
    });
}

void frmProp::Form_Load()
{
    if (frmMain *main = MainWindow())
        setWindowIcon(main->windowIcon());
    const Settings &s = settings();
    // Remembered so that Cancel can put them back.
    SavedBrennerIndex = s.BrennerIndex;
    SavedTreiberIndex = s.TreiberIndex;
    // Parented to cmbBrenner, which owns it.
    m_recorderCombos = new RecorderCombos(QStringLiteral("frmProp"), cmbBrenner, cmbTreiber);

    ApplyFormTexts(this);
    SSTab1->setCurrentIndex(0);
    CenterOver(this, MainWindow());
    chkUpdate->setChecked(s.UpdateWiz);
    chkAssStart->setChecked(s.StartWiz);
    chkTagTitles->setChecked(s.TitlesFromTags);
    chkVerifyImage->setChecked(s.VerifyImage);
    chkVerifyDisc->setChecked(s.VerifyDisc);
    // findData gives -1 when the stored minutes are neither 74 nor 80, and qMax then falls back to
    // the first entry (74).
    cmbDiscSize->setCurrentIndex(qMax(0, cmbDiscSize->findData(s.DiscMinutes)));
    txtDatPath->setText(s.dataPath);
    txtTmpPath->setText(s.tempPath);

    // Without a recorder the speed and method lists stay empty. OK relies on BurnerAvailable to
    // leave the stored burn choices alone.
    if (!startEngine()) {
        for (QWidget *control : {static_cast<QWidget *>(cmbBrenner), static_cast<QWidget *>(cmbTreiber),
                                 static_cast<QWidget *>(cmbSpeed), static_cast<QWidget *>(cmbMethod)})
            control->setEnabled(false);
        SSTab1->setTabEnabled(RecorderTab, false);
        for (QLabel *label : Label1)
            label->setEnabled(false);
        chkAssStart->setChecked(false);
        chkAssStart->setEnabled(false);
        return;
    }
    for (const char *speed : {"1x", "2x", "4x", "6x", "8x"})
        cmbSpeed->addItem(QLatin1String(speed));
    // The burn speed lives in the app state, not in the settings.
    cmbSpeed->setCurrentIndex(speedEntryOf(appState().BurnSpeed));
    cmbMethod->addItem(LoadText(5348));
    cmbMethod->addItem(LoadText(5349));
    // Entry 1 means every track is converted first.
    cmbMethod->setCurrentIndex(s.PreConvertAll ? 1 : 0);
    m_recorderCombos->fill();
    for (QLabel *label : Label1)
        label->setEnabled(true);
}

// The recording engine starts afresh; a failing start leaves the run
// without a recorder.
bool frmProp::startEngine()
{
    // Burner() can give null, which counts as no recorder. The flag is only ever cleared here,
    // never set, so the result is the availability found earlier unless this start fails.
    RecordingEngine *engine = Burner();
    if (engine) {
        engine->ResetJob();
        if (appState().CdLogMode)
            engine->setTraceLevel(CdLogTraceLevel);
        if (engine->init() != 0)
            burners().BurnerAvailable = false;
    } else {
        burners().BurnerAvailable = false;
    }
    return burners().BurnerAvailable;
}

void frmProp::SSTab1_Click(int previousTab)
{
    // Leaving the recorder tab offers nothing. Leaving the folder tab or the start-up tab offers
    // both folders.
    if (previousTab == RecorderTab)
        return;
    offerFolder(txtDatPath, settings().dataPath);
    offerFolder(txtTmpPath, settings().tempPath);
}

// Leaving the folder tab offers to create a missing folder; a refusal puts
// the stored folder back. Only absolute paths are created: a relative one
// would land wherever the program runs (OK then asks for a full path).
void frmProp::offerFolder(QLineEdit *box, const QString &stored)
{
    const QString path = box->text();
    // Existing folders and relative paths such as "tmp/x" are left alone.
    if (FolderExists(path) || !path.startsWith(QLatin1Char('/')))
        return;
    const MsgAnswer answer =
        MessageBox(LoadText(4000) + path + LoadText(4001), MsgButtons::OkCancel, MsgIcon::None, LoadText(4002));
    if (answer == MsgAnswer::Ok)
        MakeDir(path);
    else
        box->setText(stored);
}

// The folder of a box, or empty after telling the user why it cannot be used.
QString frmProp::checkedFolder(QLineEdit *box)
{
    // The box keeps the converted text. TypedFolder reads "\" as "/".
    box->setText(SlashToBackslash(box->text()));
    const QString folder = TypedFolder(box->text());
    bool usable = false;
    if (folder.isEmpty()) {
        MessageBox(LoadText(8063), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(5338));
    } else if (ConfirmFolder(folder)) {
        usable = FolderWritable(folder);
        if (!usable)
            MessageBox(LoadText(6001) + QStringLiteral(": \"") + folder + QStringLiteral("\"\r\n") + LoadText(5337),
                       MsgButtons::Ok, MsgIcon::Exclamation, LoadText(5338));
    }
    if (usable)
        return folder;
    box->setFocus();
    // Any refused folder sets the cancel flag and puts the focus on the box at fault.
    appState().CancelFlag = true;
    return QString();
}

// Both folders are checked before anything is stored, so a refused OK
// changes no setting.
void frmProp::OKButton_Click()
{
    // The data folder is checked first. If it is refused, the temp folder is not checked at all.
    const QString dataFolder = checkedFolder(txtDatPath);
    if (dataFolder.isEmpty())
        return;
    const QString tempFolder = checkedFolder(txtTmpPath);
    if (tempFolder.isEmpty())
        return;

    Settings &s = settings();
    s.dataPath = dataFolder;
    s.tempPath = tempFolder;
    s.UpdateWiz = chkUpdate->isChecked();
    s.StartWiz = chkAssStart->isChecked();
    s.TitlesFromTags = chkTagTitles->isChecked();
    s.VerifyImage = chkVerifyImage->isChecked();
    s.VerifyDisc = chkVerifyDisc->isChecked();
    // The selected item's data in minutes, 74 or 80.
    s.DiscMinutes = qint16(cmbDiscSize->currentData().toInt());
    // Without a recorder the lists are empty: the stored burn choices stay.
    if (burners().BurnerAvailable) {
        s.BrennerIndex = qint16(cmbBrenner->currentIndex());
        appState().BurnSpeed = speedOfEntry(cmbSpeed->currentIndex());
        s.PreConvertAll = cmbMethod->currentIndex() == 1;
    }
    // Both lines are logged even when nothing changed or no recorder exists.
    WriteLog(QStringLiteral("User Set BurnSpeed to -> ") + QString::number(appState().BurnSpeed));
    WriteLog(QStringLiteral("PreConvertAll is set to  ") + QLatin1String(s.PreConvertAll ? "True" : "False"));
    WriteSettings();
    WriteAddedSettings();
    accept();
}

void frmProp::CancelButton_Click()
{
    // Puts back the indices remembered at load, whatever was stored in them since.
    settings().BrennerIndex = SavedBrennerIndex;
    settings().TreiberIndex = SavedTreiberIndex;
    QDialog::reject();
}

// Sends Escape and the close button through Cancel. CancelButton_Click calls QDialog::reject
// rather than this override, so there is no recursion.
void frmProp::reject()
{
    CancelButton_Click();
}

void ShowSettingsDialog()
{
    // A stack dialog. ShowModal returns once it is closed, and result() then tells OK from Cancel.
    frmProp dialog(MainWindow());
    ShowModal(&dialog);
    // The CD pane's time left follows the disc size.
    if (dialog.result() == QDialog::Accepted && MainWindow())
        ShowCDTimes();
}
