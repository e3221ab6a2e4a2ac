#include "audio/preparation.h"

#include "audio/audiodb.h"
#include "audio/mp3facts.h"
#include "audio/mp3play.h"
#include "audio/normalizer.h"
#include "audio/playback.h"
#include "audio/preparationfolder.h"
#include "audio/progresswindows.h"
#include "audio/wavfacts.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/frmsplash.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/safefilename.h"
#include "library/soundfiletime.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>
#include <cerrno>

namespace {

constexpr qint32 MinCdBitRate = 128000;
constexpr int MaxPathLength = 255;
constexpr int MaxNameBytes = 255;
constexpr int FileWaitSeconds = 30;

QString lowerSuffix(const QString &path)
{
    return path.right(3).toLower();
}

QString baseNameOf(const QString &path)
{
    const QString name = FileNameOf(path);
    return name.left(name.size() - 4);
}

// A WAV file name made from stem (a title, say) that stays one valid entry
// of its folder, whatever the stem holds; fallback stands in for a stem
// that cannot be a name.
QString wavName(const QString &stem, const QString &fallback, const QString &suffix = QString())
{
    const QString end = suffix + QStringLiteral(".wav");
    return SafeFileName(stem, fallback, MaxNameBytes - int(end.toUtf8().size())) + end;
}

bool taken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// folder + stem + ".wav", or the first of stem + " (2)", " (3)"… that is
// free: a prepared file never replaces another.
QString freeWavPath(const QString &folder, const QString &stem)
{
    for (int n = 1;; ++n) {
        const QString path = folder + "/" + wavName(stem, QString(), n == 1 ? QString() : QStringLiteral(" (%1)").arg(n));
        if (!taken(path))
            return path;
    }
}

// Processes window events until the flag is set. The engines always end an
// operation with their done event, so the wait cannot outlive the work.
void waitFor(const bool &flag)
{
    while (!flag)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

bool waitNormalizer()
{
    waitFor(NormalizerDone());
    WaitSeconds(0.1f);
    return Splash()->normalizer->lastStepSucceeded();
}

QString conversionFailed()
{
    if (!appState().CancelFlag)
        MessageBox(LoadText(5342), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
    return QString();
}

} // namespace

bool &NormalizerDone()
{
    static bool done = false;
    return done;
}

// The facts come straight from the file, not through the shared engines, so
// a check never disturbs a track that is playing. WAV files are judged by
// their real format chunk: only 16-bit PCM, two channels, 44,100 Hz.
namespace {

enum class TrackCheck { Ready, NotCdFormat, Unusable };

// Only reads the file: safe on any thread.
TrackCheck checkTrackFile(const QString &path)
{
    if (!FileExists(path) || path.size() <= 3)
        return TrackCheck::Unusable;
    const QString suffix = lowerSuffix(path);
    if (suffix != QLatin1String("wav") && suffix != QLatin1String("mp3"))
        return TrackCheck::Unusable;
    return TrackFormatIssues(path).isEmpty() ? TrackCheck::Ready : TrackCheck::NotCdFormat;
}

// A file in another audio format is named to the user.
bool reportedCheck(const QString &path, TrackCheck check)
{
    if (check == TrackCheck::NotCdFormat)
        MessageBox(path + LoadText(4021), MsgButtons::Ok, MsgIcon::Information, LoadText(1001));
    return check == TrackCheck::Ready;
}

} // namespace

bool TrackSuitable(qint32 fileNumber)
{
    const std::optional<QString> found = filePathByNumber(fileNumber);
    return found && reportedCheck(*found, checkTrackFile(*found));
}

QList<bool> TracksSuitable(const QList<qint32> &fileNumbers, QStringList paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (paths[i].isEmpty())
            paths[i] = filePathByNumber(fileNumbers[i]).value_or(QString());
    }
    // Reading each file's header is most of an add's time: the files are
    // read side by side, the messages still come one by one in order.
    const QList<TrackCheck> checks = QtConcurrent::blockingMapped(paths, checkTrackFile);
    QList<bool> suitable;
    suitable.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        suitable.append(reportedCheck(paths[i], checks[i]));
    return suitable;
}

QList<CdFormatIssue> TrackFormatIssues(const QString &path)
{
    if (lowerSuffix(path) == QLatin1String("wav")) {
        WavFacts facts;
        if (!ReadWavFacts(path, facts))
            return {CdFormatIssue::Unreadable};
        return CdFormatIssues(facts);
    }
    Mp3Facts facts;
    if (ReadMp3Facts(path, facts) != FactsOk)
        return {CdFormatIssue::Unreadable};
    QList<CdFormatIssue> issues;
    if (facts.sampleRate != 44100)
        issues.append(CdFormatIssue::SampleRate);
    if (facts.channelMode != 0)
        issues.append(CdFormatIssue::Channels);
    if (facts.bitRate < MinCdBitRate)
        issues.append(CdFormatIssue::BitRate);
    return issues;
}

qint32 GetTrackLength(const QString &path)
{
    const QString suffix = lowerSuffix(path);
    if (suffix == QLatin1String("mp3")) {
        Mp3Facts facts;
        ReadMp3Facts(path, facts);
        return facts.lengthMs;
    }
    if (suffix == QLatin1String("wav")) {
        WavFacts facts;
        ReadWavFacts(path, facts);
        return facts.lengthMs;
    }
    return 0;
}

qint32 SoundFileTime(const QString &path)
{
    return GetTrackLength(path);
}

QString ConversionTarget(const QString &source, qint32 trackNumber, const QString &title)
{
    const QString sourceBase = baseNameOf(source);
    if (trackNumber >= 0) {
        const QString folder = PreparationFolder();
        return folder.isEmpty() ? QString() : freeWavPath(folder, sourceBase + QString::number(trackNumber));
    }
    const QString folder = title.isEmpty() ? settings().tempPath : settings().dataPath;
    QString base = title.isEmpty() ? sourceBase : title;
    if (folder.size() + 1 + base.size() + 4 > MaxPathLength)
        base = base.left(qMax(0, 250 - int(folder.size())));
    return folder + "/" + wavName(base, sourceBase);
}

QString CorrectSoundFormat(const QString &source, qint32 trackNumber, const QString &title)
{
    if (lowerSuffix(source) != QLatin1String("mp3"))
        return source;
    WriteLog(QStringLiteral("CorrectSoundFormat (") + source + ", " + QString::number(trackNumber) + ")");
    Mp3Play *engine = Splash() ? Splash()->mp3Play : nullptr;
    if (!engine) {
        WriteLog(QStringLiteral("!!! CorrectSoundFormat: Exception - Err = 91"));
        return QString();
    }
    appState().CancelFlag = false;
    SetProgramMode(ModeConverting);
    if (BurnProgressVisible() && audioProgressWindows().setBurnTrackPercent)
        audioProgressWindows().setBurnTrackPercent(0);
    const QString target = ConversionTarget(source, trackNumber, title);
    // Nothing is deleted to make room: a file already there is not ours.
    if (target.isEmpty() || taken(target)) {
        WriteLog(QStringLiteral("!!! CorrectSoundFormat: Exception - Err = ")
                 + QString::number(target.isEmpty() ? ENOENT : EEXIST));
        return QString();
    }

    qint16 error = engine->Open(source, target);
    if (error != Mp3Ok) {
        if (error == Mp3ErrCannotOpen)
            MessageBox(LoadText(6019), MsgButtons::Ok, MsgIcon::Exclamation, LoadText(5350));
        WriteLog(QStringLiteral("!!! Mp3Play.Open(") + source + ", " + target + ") failed - Err = "
                 + QString::number(error));
        engine->Close();
        return conversionFailed();
    }
    error = engine->SetSpeed(50);
    if (error != Mp3Ok) {
        WriteLog(QStringLiteral("!!! Mp3Play.SetSpeed(50) failed - Err = ") + QString::number(error));
        engine->Close();
        return conversionFailed();
    }
    player().Mp3EngineIdle = false;
    error = engine->Play();
    if (error != Mp3Ok) {
        WriteLog(QStringLiteral("!!! Mp3Play.Play() failed - Err = ") + QString::number(error));
        MessageBox(LoadText(5340), MsgButtons::Ok, MsgIcon::None, LoadText(5341));
        engine->Close();
        return conversionFailed();
    }
    while (!player().Mp3EngineIdle && !appState().CancelFlag)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    WriteLog(QStringLiteral("Mp3Play.Close"));
    engine->Close();
    // A conversion the engine reports as failed wrote nothing: no need to wait for the file.
    const int wait = engine->lastPlaySucceeded() ? FileWaitSeconds : 0;
    if (appState().CancelFlag || WaitForFile(target, wait)) {
        SetProgramMode(ModePrepared);
        return target;
    }
    WriteLog(QStringLiteral("!!! file not found: ") + target);
    return conversionFailed();
}

QString NormalizeSound(const QString &source)
{
    SetProgramMode(ModeNormalizing);
    Normalizer *normalizer = Splash() ? Splash()->normalizer : nullptr;
    if (!normalizer) {
        WriteLog(QStringLiteral("!!! NormalizeSound: otherError !!!"));
        return QString();
    }
    const QString base = baseNameOf(source);

    NormalizerDone() = false;
    WriteLog(QStringLiteral("Normalizer.InputFileOpen(") + source + ")");
    qint16 error = normalizer->InputFileOpen(source);
    if (error != NormOk) {
        WriteLog(QStringLiteral("!!! Normalizer.InputFileOpen(") + source + ") failed - Err = " + QString::number(error));
        return QString();
    }
    if (!waitNormalizer()) {
        WriteLog(QStringLiteral("!!! NormalizeSound: otherError !!!"));
        return QString();
    }

    NormalizerDone() = false;
    error = normalizer->Pegel(-1);
    if (error != NormOk) {
        WriteLog(QStringLiteral("!!! Normalizer.Pegel(-1) failed - Err = ") + QString::number(error));
        return QString();
    }
    waitNormalizer();

    const QString folder = PreparationFolder();
    if (folder.isEmpty()) {
        WriteLog(QStringLiteral("!!! NormalizeSound: otherError !!!"));
        return QString();
    }
    const QString target = freeWavPath(folder, base + "n");
    WriteLog(QStringLiteral("normalize to file \"") + target + "\"");
    NormalizerDone() = false;
    error = normalizer->InputFileSave(target);
    if (error != NormOk) {
        WriteLog(QStringLiteral("!!! Normalizer.InputFileSave(") + target + ") failed - Err = " + QString::number(error));
        return QString();
    }
    // A failed write leaves no file: no need to wait for it.
    const int wait = waitNormalizer() ? FileWaitSeconds : 0;
    if (WaitForFile(target, wait)) {
        SetProgramMode(ModePrepared);
        return target;
    }
    WriteLog(QStringLiteral("!!! file not found: ") + target);
    return QString();
}

void Normalizer_OperationDone()
{
    NormalizerDone() = true;
    SetProgramMode(ModeIdle);
    LogoAnimation(false);
}

void Normalizer_ProgressPercent(qint16 percent)
{
    ShowPreparationPercent(percent);
}
