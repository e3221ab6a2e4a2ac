/*
 * Builds the burn progress window, with a track bar and a total bar, and turns the recording
 * engine's signals into updates of the window and of the shared job state. Every handler logs the
 * event first. Each one except UserStop then acts only while the job's acceptingEvents flag is
 * set, so events arriving outside that window are only logged. A track change adds the finished
 * track's time to the work done, and that figure with the track percent drives the total bar.
 * During fixation a timer fills both bars at a rate set by the burn speed. The constructor also
 * installs callbacks through which audio conversion reports progress to the most recently built
 * window.
 */
#include "burning/frmburning.h"

#include "audio/progresswindows.h"
#include "burning/burncompletion.h"
#include "burning/burnstate.h"
#include "burning/recordingengine.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "core/windowroutines.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

// The counter runs to FinalizeCounterLimit and is shown in tenths of a percent, so 1000 means 100
// %. The timer ticks four times a second.
constexpr int FinalizeTickMs = 250;
constexpr qint32 FinalizeCounterLimit = 1000;

// Labels with a null tag, such as the percent labels, get no Tag property.
QLabel *taggedLabel(QWidget *parent, const char *name, const char *tag)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (tag)
        label->setProperty("Tag", QLatin1String(tag));
    return label;
}

QProgressBar *bar(QWidget *parent, const char *name)
{
    auto *progress = new QProgressBar(parent);
    progress->setObjectName(QLatin1String(name));
    progress->setRange(0, 100);
    progress->setTextVisible(false);
    return progress;
}

// The bar takes all the stretch. The right-aligned percent label keeps a minimum width.
QHBoxLayout *barRow(QProgressBar *progress, QLabel *percent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(progress, 1);
    percent->setMinimumWidth(48);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(percent);
    return row;
}

bool jobListening()
{
    return burnJob().acceptingEvents;
}

// A guarded pointer that becomes null when the window is destroyed. Every callback checks it
// before use.
QPointer<frmBurning> &progressForm()
{
    static QPointer<frmBurning> form;
    return form;
}

} // namespace

frmBurning::frmBurning(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmBurning"));
    setProperty("Tag", QStringLiteral("5315"));
    setWindowIcon(QApplication::windowIcon());

    labelTitleGeneral = taggedLabel(this, "labelTitleGeneral", "5312");
    labelTitleGeneral->setAlignment(Qt::AlignCenter);
    labelTitleGeneral->setWordWrap(true);
    lblStatus = taggedLabel(this, "lblStatus", "5313");
    prgStatus = bar(this, "prgStatus");
    lblStatusPc = taggedLabel(this, "lblStatusPc", nullptr);
    lblStatusPc->setText(QStringLiteral("0 %"));
    lblTotal = taggedLabel(this, "lblTotal", "5314");
    prgTotal = bar(this, "prgTotal");
    lblTotalPc = taggedLabel(this, "lblTotalPc", nullptr);
    lblTotalPc->setText(QStringLiteral("0 %"));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setProperty("Tag", QStringLiteral("5316"));
    CancelButton->setAutoDefault(false);
    FinalizeTimer = new QTimer(this);
    FinalizeTimer->setObjectName(QStringLiteral("FinalizeTimer"));
    FinalizeTimer->setInterval(FinalizeTickMs);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelTitleGeneral);
    layout->addSpacing(8);
    layout->addWidget(lblStatus);
    layout->addLayout(barRow(prgStatus, lblStatusPc));
    layout->addWidget(lblTotal);
    layout->addLayout(barRow(prgTotal, lblTotalPc));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(420, 200);

    connect(CancelButton, &QPushButton::clicked, this, &frmBurning::CancelButton_Click);
    connect(FinalizeTimer, &QTimer::timeout, this, &frmBurning::FinalizeTimer_Timer);
    ApplyFormTexts(this);

    // Converting and normalizing report their progress to this window.
    progressForm() = this;
    AudioProgressWindows &progress = audioProgressWindows();
    progress.burnProgressVisible = [] { return progressForm() && progressForm()->isVisible(); };
    progress.setBurnTrackPercent = [](int percent) {
        if (progressForm())
            progressForm()->SetTrackPercent(percent);
    };
    progress.setBurnTotalForTrack = [](int percent) {
        if (progressForm())
            progressForm()->SetTotalForTrack(percent);
    };
}

void frmBurning::connectEngine(RecordingEngine *engine)
{
    // A null engine, or the engine already wired, is ignored; connecting the same engine twice
    // would run every handler twice.
    if (!engine || engine == m_engine)
        return;
    // Removes every connection from the old engine to this window before wiring the new one.
    if (m_engine)
        m_engine->disconnect(this);
    m_engine = engine;
    connect(engine, &RecordingEngine::ASPIEvent, this, &frmBurning::Burner_ASPIEvent);
    connect(engine, &RecordingEngine::ActTrack, this, &frmBurning::Burner_ActTrack);
    connect(engine, &RecordingEngine::BurningProcessComplete, this, &frmBurning::Burner_BurningProcessComplete);
    connect(engine, &RecordingEngine::Failure, this, &frmBurning::Burner_Failure);
    connect(engine, &RecordingEngine::Fixating, this, &frmBurning::Burner_Fixating);
    connect(engine, &RecordingEngine::InfoMessage, this, &frmBurning::Burner_InfoMessage);
    connect(engine, &RecordingEngine::LunNotReady, this, &frmBurning::Burner_LunNotReady);
    connect(engine, &RecordingEngine::ScsiEvents, this, &frmBurning::Burner_ScsiEvents);
    connect(engine, &RecordingEngine::Percent, this, &frmBurning::Burner_Percent);
    connect(engine, &RecordingEngine::UserStop, this, &frmBurning::Burner_UserStop);
    connect(engine, &RecordingEngine::WriteLeadIn, this, &frmBurning::Burner_WriteLeadIn);
    connect(engine, &RecordingEngine::WriteLeadOut, this, &frmBurning::Burner_WriteLeadOut);
}

void frmBurning::Open(QWidget *owner)
{
    WriteLog(QStringLiteral("Load frmBurning"));
    ApplyFormTexts(this);
    if (owner) {
        // Creates the native window so that windowHandle() exists before a transient parent is set
        // on it.
        winId();
        if (QWindow *ownerWindow = owner->window()->windowHandle())
            windowHandle()->setTransientParent(ownerWindow);
        CenterOver(this, owner->window());
    } else {
        CenterOnScreen(this);
    }
    show();
    raise();
    activateWindow();
}

void frmBurning::SetTrackInfo(const QString &text)
{
    lblStatus->setText(text);
}

void frmBurning::SetTrackPercent(int percent)
{
    // Values outside 0 to 100 are ignored and leave the bar as it was.
    if (percent < 0 || percent > 100)
        return;
    prgStatus->setValue(percent);
    lblStatusPc->setText(QString::number(percent) + QLatin1String(" %"));
}

void frmBurning::SetTotalPercent(int percent)
{
    if (percent < 0 || percent > 100)
        return;
    prgTotal->setValue(percent);
    lblTotalPc->setText(QString::number(percent) + QLatin1String(" %"));
}

void frmBurning::SetTotalForTrack(int trackPercent)
{
    const BurnJobState &job = burnJob();
    // Example: track at 50 %, CurrentTrackTime 200, BurnDoneWork 300, BurnWorkTotal 1000 gives (50
    // × 200 + 300 × 100) / 1000 = 40 %.
    SetTotalPercent(workPercent(qint64(trackPercent) * job.CurrentTrackTime + qint64(job.BurnDoneWork) * 100,
                                job.BurnWorkTotal));
}

void frmBurning::closeEvent(QCloseEvent *event)
{
    // Close requests are always refused; only the job or the cancel path hides the window.
    event->ignore();
}

void frmBurning::keyPressEvent(QKeyEvent *event)
{
    // Escape is consumed and not passed on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmBurning::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        WriteLog(QStringLiteral("Activate frmBurning"));
    QWidget::changeEvent(event);
}

void frmBurning::Burner_ASPIEvent(int, const QString &text)
{
    WriteLog(QStringLiteral("Burner_ASPIEvent"));
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void frmBurning::Burner_ActTrack(int track)
{
    WriteLog(QStringLiteral("Burner_ActTrack: %1").arg(track));
    BurnJobState &job = burnJob();
    // Tracks outside 1 to trackCount are dropped, which keeps the TrackTimes and TrackTitles
    // lookups in range.
    if (!jobListening() || track < 1 || track > job.trackCount())
        return;
    job.ActTrack = qint16(track);
    // Example with PreConvertAll set and track times 120 and 180: when track 2 starts, 120 moves
    // into BurnDoneWork and CurrentTrackTime becomes 180.
    if (settings().PreConvertAll) {
        job.BurnDoneWork += job.CurrentTrackTime;
        job.CurrentTrackTime = job.TrackTimes.at(track);
    }
    SetTrackInfo(LoadText(4007) + QStringLiteral(" [%1/%2]: ").arg(track).arg(job.trackCount())
                 + job.TrackTitles.at(track));
    SetTrackPercent(0);
}

void frmBurning::Burner_BurningProcessComplete(bool ok)
{
    WriteLog(QStringLiteral("Burner_BurningProcessComplete"));
    BurnJobState &job = burnJob();
    if (!jobListening())
        return;
    job.BurnComplete = true;
    FinalizeTimer->stop();
    FinalizeCounter = 0;
    // Unless the user cancelled, the bars show full for 1.5 seconds before the job ends.
    if (!appState().CancelFlag) {
        SetTrackPercent(100);
        if (settings().PreConvertAll)
            SetTotalPercent(100);
        WaitSeconds(1.5f);
    }
    // Burner() may return no engine; the job is ended only when there is one.
    if (RecordingEngine *engine = Burner())
        engine->EndJob(0);
    DeleteTempFiles();
    // Finishing the written CD happens only once writing actually started.
    if (job.WritingStarted)
        finishWrittenCD(ok);
    job.BurnComplete = true;
}

void frmBurning::Burner_Failure(int code, const QString &text)
{
    WriteLog(QStringLiteral("Burner_Failure: Code = %1, %2").arg(code).arg(text));
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void frmBurning::Burner_Fixating()
{
    WriteLog(QStringLiteral("Burner_Fixating"));
    if (!jobListening())
        return;
    // Fixation restarts both bars from 0 and lets the timer fill them.
    FinalizeCounter = 0;
    FinalizeTimer->start();
    SetTrackInfo(LoadText(4010));
    SetTrackPercent(0);
    SetTotalPercent(0);
}

void frmBurning::FinalizeTimer_Timer()
{
    // Once the limit is reached, further ticks change nothing until the timer is stopped.
    if (FinalizeCounter >= FinalizeCounterLimit)
        return;
    // Example: with BurnSpeed 8, each tick adds 8, so 1000 is reached after 125 ticks, about 31
    // seconds. The percent shown is the counter divided by 10 and rounded.
    FinalizeCounter = qMin(FinalizeCounter + appState().BurnSpeed, FinalizeCounterLimit);
    const int percent = int(std::lround(FinalizeCounter / 10.0));
    SetTrackPercent(percent);
    SetTotalPercent(percent);
}

void frmBurning::Burner_InfoMessage(int code, const QString &text)
{
    WriteLog(QStringLiteral("Burner_InfoMessage: [%1] %2").arg(code).arg(text));
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void frmBurning::Burner_LunNotReady()
{
    WriteLog(QStringLiteral("Burner_LunNotReady"));
    if (jobListening())
        burnJob().LastBurnerMessage = LoadText(4011);
}

void frmBurning::Burner_ScsiEvents(int, int, int, int, const QString &text)
{
    WriteLog(QStringLiteral("Burner_ScsiEvents: ") + text);
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void frmBurning::Burner_Percent(int percent)
{
    BurnJobState &job = burnJob();
    if (!jobListening())
        return;
    SetTrackPercent(percent);
    SetTotalForTrack(percent);
    // Each percent event replaces the last burner message with a fixed text.
    job.LastBurnerMessage = LoadText(4012);
}

// Only logged. The abort path is driven by CancelButton_Click and the engine.
void frmBurning::Burner_UserStop()
{
    WriteLog(QStringLiteral("Burner_UserStop"));
}

void frmBurning::Burner_WriteLeadIn(int)
{
    WriteLog(QStringLiteral("Burner_WriteLeadIn"));
    if (jobListening())
        SetTrackInfo(LoadText(4013));
}

void frmBurning::Burner_WriteLeadOut(int)
{
    WriteLog(QStringLiteral("Burner_WriteLeadOut"));
    if (jobListening())
        SetTrackInfo(LoadText(4014));
}

void frmBurning::CancelButton_Click()
{
    // Any answer other than Yes leaves the job running.
    if (MessageBox(LoadText(5310), MsgButtons::YesNo, MsgIcon::Question, LoadText(5311)) != MsgAnswer::Yes)
        return;
    // The flag is set before aborting, so the completion handler skips its full-bar pause.
    appState().CancelFlag = true;
    SetTrackPercent(100);
    SetTotalPercent(100);
    repaint();
    if (RecordingEngine *engine = Burner())
        engine->AbortWrite();
    // Waits 3 seconds after requesting the abort, then hides the window.
    WaitSeconds(3.0f);
    hide();
}

frmBurning *BurningForm()
{
    // Rebuilt if the window was destroyed. Each call rewires it to the current engine, and
    // rewiring to the same engine does nothing.
    static QPointer<frmBurning> form;
    if (!form)
        form = new frmBurning;
    form->connectEngine(Burner());
    return form;
}
