/*
 * Runs the two preparation steps as asynchronous jobs on the shared engines. ConversionJob opens
 * the MP3 engine with source and target and starts a play that writes the WAV. It forwards frame
 * positions as percentages and finishes when ThreadEnded arrives through a queued connection.
 * NormalizeJob drives the normalizer through open, level and save. Each step is reported by
 * OperationDone and followed by a 100 ms pause before afterPause checks it and makes the next
 * call. Both jobs report through a queued finished signal.
 */
#include "audio/preparationjobs.h"

#include "audio/mediaengines.h"
#include "audio/mp3play.h"
#include "audio/normalizer.h"
#include "audio/playerstate.h"
#include "audio/preparation.h"
#include "audio/progresswindows.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/soundkinds.h"
#include "core/texts.h"

#include <QTimer>
#include <cerrno>

namespace {

// The normalizer settles for a moment after each of its steps.
constexpr int NormalizerPauseMs = 100;

} // namespace

ConversionJob::ConversionJob(const QString &source, qint32 trackNumber, const QString &title, QObject *parent)
    : MediaJob(parent)
    , m_source(source)
    , m_trackNumber(trackNumber)
    , m_title(title)
{
}

ConversionJob::~ConversionJob()
{
    // A late engine signal must not reach a destroyed job.
    disconnect(m_ended);
    disconnect(m_position);
}

void ConversionJob::start()
{
    // A file that is not encoded needs no conversion: it is its own result, and the job succeeds.
    if (!IsEncodedSound(m_source)) {
        m_result = m_source;
        return end(true);
    }
    stayAwakeUntilFinished();
    WriteLog(QStringLiteral("CorrectSoundFormat (") + m_source + ", " + QString::number(m_trackNumber) + ")");
    m_engine = Engines() ? Engines()->mp3Play : nullptr;
    if (!m_engine) {
        WriteLog(QStringLiteral("!!! CorrectSoundFormat: Exception - Err = 91"));
        return end(false);
    }
    // The shared cancel flag is cleared here and set by cancel; playEnded and fail read it.
    appState().CancelFlag = false;
    SetProgramMode(ModeConverting);
    Q_EMIT subPercent(0);
    m_target = ConversionTarget(m_source, m_trackNumber, m_title);
    // Nothing is deleted to make room: a file already there is not ours.
    if (m_target.isEmpty() || TargetTaken(m_target)) {
        // Logs ENOENT when there is no target path and EEXIST when the path is taken.
        WriteLog(QStringLiteral("!!! CorrectSoundFormat: Exception - Err = ")
                 + QString::number(m_target.isEmpty() ? ENOENT : EEXIST));
        return end(false);
    }

    qint16 error = m_engine->Open(m_source, m_target);
    if (error != Mp3Ok) {
        if (error == Mp3ErrCannotOpen)
            MessageBox(LoadText(6019), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(5350));
        WriteLog(QStringLiteral("!!! Mp3Play.Open(") + m_source + ", " + m_target
                 + ") failed - Err = " + QString::number(error));
        // Every failure after Open closes the engine before failing, so the engine is free for its
        // next use.
        m_engine->Close();
        return fail();
    }
    error = m_engine->SetSpeed(50);
    if (error != Mp3Ok) {
        WriteLog(QStringLiteral("!!! Mp3Play.SetSpeed(50) failed - Err = ") + QString::number(error));
        m_engine->Close();
        return fail();
    }
    player().Mp3EngineIdle = false;
    const qint32 total = m_engine->TotalFrames();
    // With 2000 frames in total, frame 500 gives 500 * 100 / 2000 = 25 percent. The qint64 product
    // keeps long files from overflowing, and a total of 0 sends nothing.
    m_position = connect(m_engine, &Mp3Play::PositionUpdate, this, [this, total](qint32 frame) {
        if (total > 0)
            Q_EMIT subPercent(int(qint64(frame) * 100 / total));
    });
    // After the engine's own handler, which marks the engine idle.
    m_ended = connect(m_engine, &Mp3Play::ThreadEnded, this, &ConversionJob::playEnded, Qt::QueuedConnection);
    error = m_engine->Play();
    if (error != Mp3Ok) {
        // Both connections go before failing, so no later engine signal runs playEnded.
        disconnect(m_ended);
        disconnect(m_position);
        WriteLog(QStringLiteral("!!! Mp3Play.Play() failed - Err = ") + QString::number(error));
        MessageBox(LoadText(5340), MsgButtons::Ok, MsgIcon::None, LoadText(5341));
        m_engine->Close();
        return fail();
    }
}

void ConversionJob::cancel()
{
    appState().CancelFlag = true;
    // Ends a running conversion at once. playEnded returns early once m_ended is disconnected, so
    // the queued ThreadEnded that may follow does nothing.
    if (m_ended)
        playEnded();
}

void ConversionJob::playEnded()
{
    if (!m_ended)
        return;
    disconnect(m_ended);
    disconnect(m_position);
    WriteLog(QStringLiteral("Mp3Play.Close"));
    m_engine->Close();
    // The engine renames its file into place before it reports the end.
    const bool written = FileExists(m_target);
    // A cancel takes this branch even when no file was written, so end receives false and fail's
    // message is skipped.
    if (appState().CancelFlag || written) {
        SetProgramMode(ModePrepared);
        m_result = m_target;
        return end(!appState().CancelFlag);
    }
    WriteLog(QStringLiteral("!!! file not found: ") + m_target);
    fail();
}

void ConversionJob::fail()
{
    // A cancelled job fails without a message box.
    if (!appState().CancelFlag)
        MessageBox(LoadText(5342), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
    end(false);
}

void ConversionJob::end(bool ok)
{
    // Queued, so listeners receive finished from the event loop even when end runs inside start.
    QMetaObject::invokeMethod(
        this, [this, ok] { Q_EMIT finished(ok); }, Qt::QueuedConnection);
}

NormalizeJob::NormalizeJob(const QString &source, QObject *parent)
    : MediaJob(parent)
    , m_source(source)
{
}

NormalizeJob::~NormalizeJob()
{
    disconnect(m_done);
    disconnect(m_progress);
}

void NormalizeJob::start()
{
    stayAwakeUntilFinished();
    SetProgramMode(ModeNormalizing);
    m_normalizer = Engines() ? Engines()->normalizer : nullptr;
    if (!m_normalizer)
        return fail(QStringLiteral("!!! NormalizeSound: otherError !!!"));
    // Cleared before each normalizer call; the normalizer's own handler sets it again.
    NormalizerDone() = false;
    WriteLog(QStringLiteral("Normalizer.InputFileOpen(") + m_source + ")");
    const qint16 error = m_normalizer->InputFileOpen(m_source);
    if (error != NormOk)
        return fail(QStringLiteral("!!! Normalizer.InputFileOpen(") + m_source
                    + ") failed - Err = " + QString::number(error));
    m_progress =
        connect(m_normalizer, &Normalizer::ProgressPercent, this, [this](qint16 value) { Q_EMIT subPercent(value); });
    // After the normalizer's own handler, which sets NormalizerDone.
    m_done = connect(m_normalizer, &Normalizer::OperationDone, this, &NormalizeJob::stepDone, Qt::QueuedConnection);
}

void NormalizeJob::cancel()
{
    m_cancelled = true;
    if (m_normalizer)
        m_normalizer->cancel();
}

void NormalizeJob::stepDone()
{
    // The pause runs from the end report; afterPause then reads lastStepSucceeded.
    QTimer::singleShot(NormalizerPauseMs, this, &NormalizeJob::afterPause);
}

void NormalizeJob::afterPause()
{
    const bool ok = m_normalizer->lastStepSucceeded();
    // A cancel outranks the step's result, and the job ends false without a log line.
    if (m_cancelled)
        return end(false);
    switch (m_step) {
    case Step::Open: {
        if (!ok)
            return fail(QStringLiteral("!!! NormalizeSound: otherError !!!"));
        // The step advances before the call, so the next OperationDone counts as the level step's.
        m_step = Step::Level;
        NormalizerDone() = false;
        const qint16 error = m_normalizer->Pegel(-1);
        if (error != NormOk)
            return fail(QStringLiteral("!!! Normalizer.Pegel(-1) failed - Err = ") + QString::number(error));
        return;
    }
    case Step::Level: {
        // The name is picked only now, just before saving, so it is checked free at the moment of
        // use.
        m_target = NormalizeTarget(m_source);
        if (m_target.isEmpty())
            return fail(QStringLiteral("!!! NormalizeSound: otherError !!!"));
        WriteLog(QStringLiteral("normalize to file \"") + m_target + "\"");
        m_step = Step::Save;
        NormalizerDone() = false;
        const qint16 error = m_normalizer->InputFileSave(m_target);
        if (error != NormOk)
            return fail(QStringLiteral("!!! Normalizer.InputFileSave(") + m_target
                        + ") failed - Err = " + QString::number(error));
        return;
    }
    case Step::Save:
        // The normalizer renames its file into place before it reports the end.
        if (ok && FileExists(m_target)) {
            SetProgramMode(ModePrepared);
            m_result = m_target;
            return end(true);
        }
        return fail(QStringLiteral("!!! file not found: ") + m_target);
    }
}

void NormalizeJob::fail(const QString &line)
{
    WriteLog(line);
    end(false);
}

void NormalizeJob::end(bool ok)
{
    // Disconnected before finished is queued, so a late OperationDone starts no further pause.
    disconnect(m_done);
    disconnect(m_progress);
    QMetaObject::invokeMethod(
        this, [this, ok] { Q_EMIT finished(ok); }, Qt::QueuedConnection);
}
