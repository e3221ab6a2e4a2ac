#include "audio/preparation.h"

#include "audio/audiodb.h"
#include "audio/encodedfacts.h"
#include "audio/playback.h"
#include "audio/preparationfolder.h"
#include "audio/preparationjobs.h"
#include "audio/progresswindows.h"
#include "audio/wavfacts.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "library/safefilename.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

namespace {

constexpr qint32 MinCdBitRate = 128000;
constexpr int MaxPathLength = 255;
constexpr int MaxNameBytes = 255;

QString baseNameOf(const QString &path)
{
    return SoundFileStem(FileNameOf(path));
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
        const QString path =
            folder + "/" + wavName(stem, QString(), n == 1 ? QString() : QStringLiteral(" (%1)").arg(n));
        if (!taken(path))
            return path;
    }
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
    if (!FileExists(path) || !IsSoundFile(path))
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
    const SoundKind kind = SoundKindOf(path);
    if (kind == SoundKind::Wav) {
        WavFacts facts;
        if (!ReadWavFacts(path, facts))
            return {CdFormatIssue::Unreadable};
        return CdFormatIssues(facts);
    }
    Mp3Facts facts;
    if (ReadEncodedFacts(path, facts) != FactsOk)
        return {CdFormatIssue::Unreadable};
    // FLAC, Ogg and Opus files are resampled and given two channels when
    // prepared (Opus is always 48 kHz); their bit rate says nothing of how
    // they sound.
    if (kind != SoundKind::Mp3)
        return {};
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
    switch (SoundKindOf(path)) {
    case SoundKind::None:
        return 0;
    case SoundKind::Wav: {
        WavFacts facts;
        ReadWavFacts(path, facts);
        return facts.lengthMs;
    }
    default: {
        Mp3Facts facts;
        ReadEncodedFacts(path, facts);
        return facts.lengthMs;
    }
    }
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
    ConversionJob job(source, trackNumber, title);
    job.start();
    RunJobToEnd(job);
    return job.result();
}

QString NormalizeSound(const QString &source)
{
    NormalizeJob job(source);
    job.start();
    RunJobToEnd(job);
    return job.result();
}

bool TargetTaken(const QString &path)
{
    return taken(path);
}

QString NormalizeTarget(const QString &source, qint32 trackNumber)
{
    const QString folder = PreparationFolder();
    const QString number = trackNumber >= 0 ? QString::number(trackNumber) : QString();
    return folder.isEmpty() ? QString() : freeWavPath(folder, baseNameOf(source) + "n" + number);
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
