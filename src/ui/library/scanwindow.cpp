/*
 * The update dialog picks places and minimum sizes and scans the checked places in turn.
 * cmdUpdate_Click checks and stores the sizes and the place choice, then collects the checked
 * lines into m_placesToScan. scanNextPlace takes one line at a time and hands it to ScanProgress,
 * whose done callback calls scanNextPlace again. The chain stops when the list is empty or
 * CancelFlag is set, and endScan then reports, reloads the main window and accepts. While
 * m_scanning is true, Esc, reject and a close only set CancelFlag, and the window stays open until
 * the chain reaches endScan.
 */
#include "ui/library/scanwindow.h"

#include "core/appstate.h"
#include "core/inputchecks.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/librarystate.h"
#include "library/scanjob.h"
#include "platform/drives.h"
#include "platform/places.h"
#include "ui/core/formtexts.h"
#include "ui/core/inputboxes.h"
#include "ui/core/modalwindow.h"
#include "ui/core/windowroutines.h"
#include "ui/library/placelist.h"
#include "ui/library/scanprogress.h"
#include "ui/library/synchviews.h"
#include "ui/library/updowncontrol.h"
#include "ui/mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The up-down controls' step, in the same KB as the size boxes.
constexpr int UpDownStep = 100;

QLineEdit *sizeBox(QWidget *parent, const char *name)
{
    // A right-aligned box of at most four characters for one minimum size.
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(4);
    box->setFixedWidth(60);
    return box;
}

} // namespace

frmUpdate::frmUpdate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setProperty("Tag", QStringLiteral("5083"));
    buildControls();
    // Runs after buildControls, since it fills the controls made there.
    Form_Load();
}

void frmUpdate::buildControls()
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("Tag", QStringLiteral("5084"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setProperty("Tag", QStringLiteral("5085"));
    lstDrives = new QListWidget(this);
    lstDrives->setObjectName(QStringLiteral("lstDrives"));
    cmdAddFolder = new QPushButton(this);
    cmdAddFolder->setObjectName(QStringLiteral("cmdAddFolder"));
    cmdAddFolder->setProperty("Tag", QStringLiteral("8028"));
    cmdAddFolder->setAutoDefault(false);

    aniSearch = new QProgressBar(this);
    aniSearch->setObjectName(QStringLiteral("aniSearch"));
    // With a range of 0 to 0 the bar shows as a busy indicator instead of a percentage.
    aniSearch->setRange(0, 0);
    aniSearch->setTextVisible(false);
    aniSearch->setVisible(false);
    // ScanProgress makes the two labels as children of this window; the window only takes the
    // pointers and places them in its layout.
    m_progress = new ScanProgress(this);
    lblFolder = m_progress->lblFolder;
    lblAdded = m_progress->lblAdded;

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setProperty("Tag", QStringLiteral("5086"));
    txtMinWAV = sizeBox(Frame1, "txtMinWAV");
    UpDown1 = new UpDownControl(txtMinWAV, 0, MaxMinWav, UpDownStep, Frame1);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    txtMinMP3 = sizeBox(Frame1, "txtMinMP3");
    UpDown2 = new UpDownControl(txtMinMP3, 0, MaxMinMp3, UpDownStep, Frame1);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    auto *sizes = new QGridLayout(Frame1);
    sizes->addWidget(new QLabel(QStringLiteral("WAV:"), Frame1), 0, 0);
    sizes->addWidget(txtMinWAV, 0, 1);
    sizes->addWidget(UpDown1, 0, 2);
    sizes->addWidget(new QLabel(QStringLiteral("KB"), Frame1), 0, 3);
    sizes->addWidget(new QLabel(QStringLiteral("MP3:"), Frame1), 1, 0);
    sizes->addWidget(txtMinMP3, 1, 1);
    sizes->addWidget(UpDown2, 1, 2);
    sizes->addWidget(new QLabel(QStringLiteral("KB"), Frame1), 1, 3);
    // The empty stretching column keeps the boxes and their KB labels packed to the left.
    sizes->setColumnStretch(4, 1);

    cmdUpdate = new QPushButton(this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setProperty("Tag", QStringLiteral("5087"));
    cmdUpdate->setDefault(true);
    cmdEsc = new QPushButton(this);
    cmdEsc->setObjectName(QStringLiteral("cmdEsc"));
    cmdEsc->setProperty("Tag", QStringLiteral("5088"));
    cmdEsc->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdEsc);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(lstDrives, 1);
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(cmdAddFolder);
    addRow->addStretch();
    layout->addLayout(addRow);
    layout->addWidget(aniSearch);
    layout->addWidget(lblFolder);
    layout->addWidget(lblAdded);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    resize(420, 380);

    connect(cmdUpdate, &QPushButton::clicked, this, &frmUpdate::cmdUpdate_Click);
    connect(cmdEsc, &QPushButton::clicked, this, &frmUpdate::cmdEsc_Click);
    connect(cmdAddFolder, &QPushButton::clicked, this, [this] { AddPlaceFromBrowser(lstDrives, this); });
    connect(txtMinWAV, &QLineEdit::textChanged, this, &frmUpdate::checkMinWav);
    connect(txtMinMP3, &QLineEdit::textChanged, this, &frmUpdate::checkMinMp3);
    // The filters let eventFilter check a box when the focus leaves it, in addition to the check
    // on each text change.
    txtMinWAV->installEventFilter(this);
    txtMinMP3->installEventFilter(this);
}

void frmUpdate::Form_Load()
{
    if (frmMain *main = MainWindow())
        setWindowIcon(main->windowIcon());
    ApplyFormTexts(this);
    CenterOnScreen(this);
    LoadPlaceList(lstDrives);
    txtMinWAV->setText(QString::number(settings().minWav));
    txtMinMP3->setText(QString::number(settings().minMP3));
    // Cleared every time the window is built, before any scan runs.
    library().MissingFileWarned = false;
}

void frmUpdate::checkMinWav()
{
    CheckNumberBox(txtMinWAV, 0, MaxMinWav);
}

void frmUpdate::checkMinMp3()
{
    CheckNumberBox(txtMinMP3, 0, MaxMinMp3);
}

bool frmUpdate::eventFilter(QObject *watched, QEvent *event)
{
    // LostFocus: only when the focus moves to another control of this window,
    // not when a message box or another window takes it.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtMinWAV)
                checkMinWav();
            else if (watched == txtMinMP3)
                checkMinMp3();
        }
    }
    // The filter only watches focus changes; the event always goes on to the box.
    return QDialog::eventFilter(watched, event);
}

void frmUpdate::setInputsEnabled(bool enabled)
{
    // cmdEsc is not in this list, so it stays usable as the way to stop a scan; cmdUpdate is
    // disabled separately.
    for (QWidget *control :
         std::initializer_list<QWidget *>{UpDown1, UpDown2, txtMinWAV, txtMinMP3, lstDrives, cmdAddFolder})
        control->setEnabled(enabled);
}

void frmUpdate::cmdUpdate_Click()
{
    AppState &app = appState();
    // Reset first, so an Esc from an earlier run does not stop this scan at its first place.
    app.CancelFlag = false;
    // A size that is not a number in range is reported and nothing is scanned.
    if (!CheckNumberBox(txtMinMP3, 0, MaxMinMp3) || !CheckNumberBox(txtMinWAV, 0, MaxMinWav))
        return;
    // Set before the first scan, so from here on Esc and close only ask for a stop.
    m_scanning = true;
    setInputsEnabled(false);
    lstDrives->setVisible(false);
    aniSearch->setVisible(true);
    cmdUpdate->setEnabled(false);
    m_progress->begin();

    // value_or falls back to the stored setting when the box holds no number.
    settings().minMP3 = NumberBoxValue(txtMinMP3).value_or(settings().minMP3);
    settings().minWav = NumberBoxValue(txtMinWAV).value_or(settings().minWav);
    SynchDatabase(nullptr);
    StorePlaceChoice(lstDrives);
    m_placesToScan.clear();
    for (int i = 0; i < lstDrives->count(); ++i) {
        if (lstDrives->item(i)->checkState() == Qt::Checked)
            m_placesToScan.append(i);
    }
    // Starts the chain; each scan's done callback calls scanNextPlace for the next line.
    scanNextPlace();
}

// The checked places one after the other; the last checked line is
// remembered even when a stop skips the places after it.
void frmUpdate::scanNextPlace()
{
    if (m_placesToScan.isEmpty()) {
        // This also covers the case where no line was checked: the summary then reports 0 added.
        endScan();
        return;
    }
    if (appState().CancelFlag) {
        // With [2, 5] still waiting when Esc is pressed, chkdDrive becomes 5.
        settings().chkdDrive = qint16(m_placesToScan.last());
        m_placesToScan.clear();
        endScan();
        return;
    }
    // takeFirst removes the line, so the next call moves on to the one after it.
    const int line = m_placesToScan.takeFirst();
    settings().chkdDrive = qint16(line);
    m_progress->scan(DriveLineRoot(lstDrives->item(line)->text()), [this] { scanNextPlace(); });
}

void frmUpdate::endScan()
{
    aniSearch->setVisible(false);
    m_progress->finish();
    // The scan adds to category 1, so that category is selected before the main window reloads its
    // controls.
    library().currentCategory = 1;
    if (frmMain *main = MainWindow())
        main->LoadControls();
    setInputsEnabled(true);
    // Cleared before accept, so Esc and close act normally again.
    m_scanning = false;
    accept();
}

void frmUpdate::cmdEsc_Click()
{
    // The flag is set whether or not a scan runs; cmdUpdate_Click clears it again.
    appState().CancelFlag = true;
    // A running scan stops at its next batch; the window then closes.
    if (!m_scanning)
        QDialog::reject();
}

void frmUpdate::reject()
{
    // QDialog sends the Escape key through reject, so Escape takes the same path as cmdEsc.
    cmdEsc_Click();
}

void frmUpdate::closeEvent(QCloseEvent *event)
{
    if (m_scanning) {
        cmdEsc_Click();
        // Ignoring the event keeps the window open; it closes through endScan's accept once the
        // current scan has ended.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RunUpdateWindow()
{
    // The window lives on this stack frame and is destroyed when ShowModal returns.
    frmUpdate window(MainWindow());
    ShowModal(&window);
}

void RunUpdateWindowForDownloads()
{
    frmUpdate window(MainWindow());
    CheckPlace(window.lstDrives, DownloadFolder(), LoadText(8026));
    ShowModal(&window);
}
