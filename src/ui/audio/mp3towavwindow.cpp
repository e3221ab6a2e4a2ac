/*
 * Runs the modal MP3-to-WAV conversion. The constructor builds the dialog, makes it the one window
 * Mp32WavWindow returns and hooks the shared preparation-percent callback. The first show queues
 * Form_Activate, which takes the library's tracks and calls convertNext. convertNext starts one
 * ConversionJob and returns; that job's finished handler calls convertNext again until no track is
 * left or a cancel or close ends the run. finishRun then notifies, reloads the main window and
 * closes. Cancel, Escape and closing all stop the MP3 engine and set the program back to idle.
 */
#include "ui/audio/mp3towavwindow.h"

#include "audio/mediaengines.h"
#include "audio/mp3play.h"
#include "audio/playerservice.h"
#include "audio/playerstate.h"
#include "audio/preparation.h"
#include "audio/preparationjobs.h"
#include "audio/progresswindows.h"
#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "ui/core/eventwait.h"
#include "ui/core/formtexts.h"
#include "ui/core/modalwindow.h"
#include "ui/core/windowroutines.h"
#include "ui/desktop/jobnotifier.h"
#include "ui/mainwindow/mainwindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

frmMp32Wav *g_window = nullptr;

} // namespace

frmMp32Wav *Mp32WavWindow()
{
    return g_window;
}

frmMp32Wav::frmMp32Wav(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    g_window = this;
    // The callback looks at g_window on each call, so once the destructor has cleared it a late
    // percent changes nothing; values outside 0..100 are dropped by SetTrackPercent.
    audioProgressWindows().setPreparationPercent = [](int percent) {
        if (g_window && g_window->isVisible())
            g_window->SetTrackPercent(qint16(percent));
    };
    setObjectName("frmMp32Wav");
    setProperty("Tag", "5022");
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setMinimumWidth(360);
    lblStatus->setWordWrap(true);
    prgStatus = new QProgressBar(this);
    prgStatus->setObjectName("prgStatus");
    prgStatus->setRange(0, 100);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setProperty("Tag", "5023");
    connect(CancelButton, &QPushButton::clicked, this, &frmMp32Wav::CancelButton_Click);
    // A decode that ends while converting empties the track bar.
    connect(&playerService(), &PlayerService::conversionTrackEnded, this, [this] {
        // Only the window that is still the current one and shown reacts; another window created
        // later takes over g_window.
        if (Mp32WavWindow() == this && isVisible())
            SetTrackPercent(0);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(prgStatus);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    if (MainWindow())
        setWindowIcon(MainWindow()->windowIcon());
    ApplyFormTexts(this);
    adjustSize();
    if (MainWindow())
        CenterOver(this, MainWindow());
    prgStatus->setValue(0);
    SetProgramMode(ModeConverting);
}

frmMp32Wav::~frmMp32Wav()
{
    // Only the window that still owns g_window clears it and the callback, so destroying an older
    // window leaves a newer one hooked.
    if (g_window == this) {
        g_window = nullptr;
        audioProgressWindows().setPreparationPercent = nullptr;
    }
}

void frmMp32Wav::SetTrackPercent(qint16 percent)
{
    if (percent >= 0 && percent <= 100)
        prgStatus->setValue(percent);
}

void frmMp32Wav::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_started makes the run start on the first show only; the zero-delay timer lets the window
    // finish showing before the work begins.
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &frmMp32Wav::Form_Activate);
    }
}

void frmMp32Wav::Form_Activate()
{
    // The flag is reset so a cancel left from an earlier run does not end this one at its first
    // finished job.
    appState().CancelFlag = false;
    const std::shared_ptr<HitCollection> hits = library().colHits;
    m_pending = hits ? hits->EnumSounds() : QList<HitSoundPtr>();
    // m_asked counts only selected MP3 tracks: 5 tracks, 3 selected, 2 of them MP3, gives 2, so
    // finishRun will notify.
    m_asked = int(std::count_if(m_pending.cbegin(), m_pending.cend(),
                                [](const HitSoundPtr &track) { return track->Selected() && track->TypeMP3(); }));
    m_converted = 0;
    convertNext();
}

void frmMp32Wav::convertNext()
{
    // Each pass either skips a track or starts exactly one job and returns, so tracks are
    // converted one after another, never together.
    while (!m_pending.isEmpty()) {
        const HitSoundPtr track = m_pending.takeFirst();
        if (!track->Selected() || !track->TypeMP3())
            continue;
        if (!FileExists(track->path())) {
            MessageBox(LoadText(4077) + track->path() + LoadText(4078), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
            continue;
        }
        // The same path, -1 and title go to ConversionJob below; target is also the file removed
        // when the run is cancelled.
        const QString target = ConversionTarget(track->path(), -1, track->Title());
        if (FileExists(target)) {
            MessageBox(LoadText(4093), MsgButtons::Ok, MsgIcon::None, track->path());
            continue;
        }
        // chopped(4) drops the last four characters, so a target ending in ".wav" shows without
        // it.
        lblStatus->setText(LoadText(4094) + target.chopped(4));
        auto *job = new ConversionJob(track->path(), -1, track->Title(), this);
        connect(job, &MediaJob::finished, this, [this, job, target] {
            // deleteLater, because the job is still inside its finished signal here.
            job->deleteLater();
            // A cancel, or the window closed meanwhile, ends the run.
            if (appState().CancelFlag || !isVisible()) {
                // The engine never leaves a partial file; a finished one is not kept either.
                WaitForFile(target, 1);
                RemoveFile(target);
                // Emptying m_pending means finishRun closes the window with no further track
                // started.
                m_pending.clear();
                finishRun();
                return;
            }
            // An empty result adds nothing and does not count, and the run moves on to the next
            // track.
            if (!job->result().isEmpty()) {
                ++m_converted;
                AddSoundFile(job->result());
            }
            convertNext();
        });
        job->start();
        return;
    }
    // Also reached at once when no track qualifies, so an empty run still reloads the main window
    // and closes.
    finishRun();
}

void frmMp32Wav::finishRun()
{
    // One file's conversion is over in moments; a run of many is worth telling.
    if (m_asked > 1) {
        const bool cancelled = appState().CancelFlag;
        NotifyJobEnded(cancelled ? JobNotifier::Outcome::Cancelled : JobNotifier::Outcome::Done,
                       LoadText(cancelled ? 8165 : 8164), LoadText(8166).arg(m_converted).arg(m_asked));
    }
    if (MainWindow())
        MainWindow()->LoadControls();
    close();
}

void frmMp32Wav::CancelButton_Click()
{
    // The flag is set before the engine stops, so the finished handler of the running job sees the
    // cancel and ends the run.
    appState().CancelFlag = true;
    stopEngine();
}

void frmMp32Wav::reject()
{
    CancelButton_Click();
}

// Closing ends the run's engine work; it is never refused (QDialog's own
// handler would route it to reject, which here only cancels).
void frmMp32Wav::closeEvent(QCloseEvent *event)
{
    stopEngine();
    event->accept();
    done(QDialog::Rejected);
}

void frmMp32Wav::stopEngine()
{
    // Engines() or its player may be absent; the idle flag and program mode are reset either way.
    if (Engines() && Engines()->mp3Play) {
        Engines()->mp3Play->Stop();
        Engines()->mp3Play->Close();
    }
    player().Mp3EngineIdle = true;
    SetProgramMode(ModeIdle);
}

void ShowMp32Wav()
{
    // The window lives on the stack, so it exists only while ShowModal runs and its destructor
    // then clears g_window.
    frmMp32Wav window(MainWindow());
    ShowModal(&window);
}
