/*
 * Carries out the info and convert commands on single sound files. InfoCommand reads each file's
 * format through readFacts, then recordFacts pairs those facts with TrackFormatIssues to produce a
 * CD verdict, written as a JSON record and as indented text lines. ConvertCommand runs the burn's
 * preparation inside a temporary folder beside the target and renames the result onto the target.
 * In that preparation, prepare decodes through CorrectSoundFormat, optionally normalizes, and
 * relays progress through watchPreparation. settings().tempPath is pointed at the work folder
 * before the engines start, so the preparation writes there.
 */
#include "audio/encodedfacts.h"
#include "audio/mediaengines.h"
#include "audio/mp3play.h"
#include "audio/normalizer.h"
#include "audio/preparation.h"
#include "audio/wavfacts.h"
#include "cli/clitexts.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/output.h"
#include "cli/records.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/settings.h"
#include "core/soundkinds.h"
#include "core/texts.h"
#include "core/timeroutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// A sound file as info describes it.
struct SoundFacts {
    QString kind;        // "mp3", "flac", "ogg", "opus" or "wav"
    qint16 kindText = 0; // the program's name of the kind
    qint32 sampleRate = 0;
    qint32 channels = 0;
    qint32 bitRate = 0; // 0 when unknown
    qint32 lengthMs = 0;
};

// Encoded kinds are tried first, then WAV. Any other kind, or a failed read, returns false and
// leaves facts untouched, because facts is only assigned on success.
bool readFacts(const QString &path, SoundFacts &facts)
{
    if (IsEncodedSound(path)) {
        Mp3Facts mp3;
        if (ReadEncodedFacts(path, mp3) != FactsOk)
            return false;
        // A channel mode of 3 counts as one channel; any other mode counts as two.
        facts = {SoundKindName(path), SoundKindTextNumber(path),
                 mp3.sampleRate,      mp3.channelMode == 3 ? 1 : 2,
                 mp3.bitRate,         mp3.lengthMs};
        return true;
    }
    if (SoundKindOf(path) == SoundKind::Wav) {
        WavFacts wav;
        if (!ReadWavFacts(path, wav) || !wav.isWav)
            return false;
        // The bit rate is computed only for 16-bit PCM: 44100 Hz × 2 channels × 16 gives 1411200
        // bit/s. Any other WAV encoding reports 0, meaning unknown.
        const qint32 bitRate = wav.isPcm16 ? wav.sampleRate * wav.channels * 16 : 0;
        facts = {QStringLiteral("wav"), 4102, wav.sampleRate, wav.channels, bitRate, wav.lengthMs};
        return true;
    }
    return false;
}

// Ties a format issue to its JSON name and to the number of the text used in the verdict.
struct IssueName {
    CdFormatIssue issue;
    const char *name;
    qint16 text;
};

const IssueName IssueNames[] = {
    {CdFormatIssue::Unreadable, "unreadable", 5332},
    {CdFormatIssue::SampleRate, "sample_rate", CliTextNotCdRate},
    {CdFormatIssue::Channels, "channels", CliTextNotStereo},
    {CdFormatIssue::Encoding, "encoding", CliTextNotPcm16},
    {CdFormatIssue::BitRate, "bit_rate", CliTextLowBitRate},
};

// A linear search of the table. An issue the table does not list falls back to the first entry.
const IssueName &issueName(CdFormatIssue issue)
{
    for (const IssueName &entry : IssueNames) {
        if (entry.issue == issue)
            return entry;
    }
    return IssueNames[0];
}

// Ready, or the program's message for a file it will not put on a CD, with
// what falls short.
QString cdVerdict(const QString &path, const QList<CdFormatIssue> &issues)
{
    if (issues.isEmpty())
        return LoadText(CliTextCdReady);
    QStringList reasons;
    for (CdFormatIssue issue : issues)
        reasons << LoadText(issueName(issue).text);
    // The reasons are joined with commas: two issues give the path, the program's text, ": ", and
    // then "reasonA, reasonB".
    return path + LoadText(4021) + QStringLiteral(": ") + reasons.join(QStringLiteral(", "));
}

void recordFacts(const QString &path, const SoundFacts &facts)
{
    // Readiness comes from TrackFormatIssues, not from the facts read earlier, so the verdict and
    // the listed facts are produced separately.
    const QList<CdFormatIssue> issues = TrackFormatIssues(path);
    QJsonArray issueNames;
    for (CdFormatIssue issue : issues)
        issueNames.append(QString::fromLatin1(issueName(issue).name));
    const QString verdict = cdVerdict(path, issues);
    QJsonObject object{{QStringLiteral("file"), path},
                       {QStringLiteral("kind"), facts.kind},
                       {QStringLiteral("sample_rate"), facts.sampleRate},
                       {QStringLiteral("channels"), facts.channels},
                       {QStringLiteral("length_ms"), facts.lengthMs},
                       {QStringLiteral("cd_ready"), issues.isEmpty()},
                       {QStringLiteral("cd_issues"), issueNames},
                       {QStringLiteral("cd_verdict"), verdict}};
    // bit_rate is null in JSON when it is unknown.
    object.insert(QStringLiteral("bit_rate"), facts.bitRate > 0 ? QJsonValue(facts.bitRate) : QJsonValue());
    QStringList lines{path, QStringLiteral("  ") + LoadText(5372) + QStringLiteral(": ") + LoadText(facts.kindText),
                      QStringLiteral("  ") + LoadText(CliTextSampleRate)
                          + QStringLiteral(" %1 Hz").arg(facts.sampleRate),
                      QStringLiteral("  ") + LoadText(CliTextChannels) + QStringLiteral(" %1").arg(facts.channels)};
    // The text line is left out when the bit rate is unknown. One decimal is shown only when the
    // rate is not a whole kbit/s: 128000 gives "128", and 1411200 gives "1411.2".
    if (facts.bitRate > 0)
        lines << QStringLiteral("  ") + LoadText(CliTextBitRate)
                + QStringLiteral(" %1 kbit/s")
                      .arg(QString::number(facts.bitRate / 1000.0, 'f', facts.bitRate % 1000 ? 1 : 0));
    lines << QStringLiteral("  ") + LoadText(5368) + QStringLiteral(" %1 ms (").arg(facts.lengthMs)
            + MsToTimeString(facts.lengthMs) + QLatin1Char(')');
    lines << QStringLiteral("  ") + verdict;
    output().record(object, lines.join(QLatin1Char('\n')));
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Mirrors the MP3 engine's and the normalizer's progress.
void watchPreparation(ProgressWatch &watch, const QString &name)
{
    // Without engines, nothing is connected and no progress is shown.
    MediaEngines *engines = Engines();
    if (!engines)
        return;
    const QString converting = LoadText(4094) + name;
    const QString normalizing = LoadText(4020) + name;
    Mp3Play *engine = engines->mp3Play;
    // The percent is computed in 64 bits: frame 5000 of 20000 gives 25. Updates are skipped while
    // the total is 0, so there is no division by zero.
    watch.add(QObject::connect(engine, &Mp3Play::PositionUpdate, engine, [engine, converting](qint32 frame) {
        if (engine->TotalFrames() > 0)
            output().progress(converting, int(qint64(frame) * 100 / engine->TotalFrames()));
    }));
    watch.add(QObject::connect(engines->normalizer, &Normalizer::ProgressPercent, engines->normalizer,
                               [normalizing](qint16 percent) { output().progress(normalizing, percent); }));
}

// The file the burn would hand to the recorder for source, made in the
// working folder: an encoded file decoded to CD format, normalized on request. A WAV
// file goes as it is, so it must be in CD format already. "" after the
// message when it fails.
QString prepare(const QString &source, bool normalize)
{
    const QList<CdFormatIssue> issues = TrackFormatIssues(source);
    // A WAV file is never converted, so any issue refuses it here. An unreadable one gets the
    // unknown-format message, and the others get the verdict.
    if (SoundKindOf(source) == SoundKind::Wav && !issues.isEmpty()) {
        output().message(issues.contains(CdFormatIssue::Unreadable) ? UnknownFormatText(source)
                                                                    : cdVerdict(source, issues));
        return QString();
    }
    ProgressWatch progress;
    watchPreparation(progress, FileNameOf(source));
    QString prepared = CorrectSoundFormat(source, 1, QString());
    // A result that arrives while CancelFlag is set is dropped with a message.
    if (!prepared.isEmpty() && appState().CancelFlag) {
        output().message(LoadText(4023));
        return QString();
    }
    // An empty result from the conversion is passed straight back, without a further message here.
    if (prepared.isEmpty() || !normalize)
        return prepared;
    prepared = NormalizeSound(prepared);
    // A failed normalization gives a message and the empty result.
    if (prepared.isEmpty())
        output().message(LoadText(5333));
    return prepared;
}

} // namespace

// Every file is processed even after one fails, and the status is failure if any failed. Two good
// files and one missing file give two records, one message and status 1.
int InfoCommand(const Arguments &arguments)
{
    if (arguments.words.isEmpty())
        return MissingArguments(arguments.command);
    int status = ExitOk;
    for (const QString &word : arguments.words) {
        const QString path = absolutePath(word);
        SoundFacts facts;
        if (!QFileInfo(path).isFile()) {
            output().message(MissingFileText(path));
            status = ExitFailed;
        } else if (!readFacts(path, facts)) {
            output().message(UnknownFormatText(path));
            status = ExitFailed;
        } else {
            recordFacts(path, facts);
        }
    }
    return status;
}

int ConvertCommand(const Arguments &arguments)
{
    // Exactly two words are taken: the source and the target.
    if (arguments.words.size() < 2)
        return MissingArguments(arguments.command);
    if (arguments.words.size() > 2)
        return UsageError(LoadText(CliTextExtraArguments) + arguments.words.mid(2).join(QLatin1Char(' ')));
    const QString source = absolutePath(arguments.words.at(0));
    const QString target = absolutePath(arguments.words.at(1));
    const bool normalize = arguments.has(QStringLiteral("normalize"));
    if (!QFileInfo(source).isFile()) {
        output().message(MissingFileText(source));
        return ExitFailed;
    }
    if (!IsSoundFile(source)) {
        output().message(UnknownFormatText(source));
        return ExitFailed;
    }
    // Like the conversion window: a WAV file of that name is never replaced.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        output().message(target + QStringLiteral(": ") + LoadText(4093));
        return ExitFailed;
    }
    // The burn's preparation runs in a folder of its own beside the target,
    // standing in for the temporary folder, and the result takes the
    // target's name at the end: no half-written target, nothing left over.
    QTemporaryDir work(QFileInfo(target).absolutePath() + QStringLiteral("/.quillora-cli-XXXXXX"));
    if (!work.isValid()) {
        output().message(LoadText(6001) + QStringLiteral(" ") + target);
        return ExitFailed;
    }
    // Only the in-memory setting changes. Intermediate files land in the work folder, which
    // QTemporaryDir removes together with its contents when work goes out of scope.
    settings().tempPath = work.path();
    // The engines start only after tempPath has been redirected.
    StartEngines();
    QString prepared = prepare(source, normalize);
    if (prepared.isEmpty())
        return ExitFailed;
    // When preparation hands back the source itself, the source is first copied into the work
    // folder. The rename below then moves the copy and never the source file.
    if (prepared == source) {
        const QString copy = JoinPath(work.path(), FileNameOf(source));
        if (!QFile::copy(source, copy)) {
            output().message(LoadText(6001) + QStringLiteral(" ") + target);
            return ExitFailed;
        }
        prepared = copy;
    }
    // The work folder sits in the target's own folder, so the rename stays within one directory
    // tree, and the target appears only once it is complete.
    if (!QFile::rename(prepared, target)) {
        output().message(LoadText(6001) + QStringLiteral(" ") + target);
        return ExitFailed;
    }
    WavFacts facts;
    ReadWavFacts(target, facts);
    // The reported sample rate, channels and length are read from the written target, not from the
    // source.
    output().record({{QStringLiteral("file"), source},
                     {QStringLiteral("output"), target},
                     {QStringLiteral("sample_rate"), facts.sampleRate},
                     {QStringLiteral("channels"), facts.channels},
                     {QStringLiteral("length_ms"), facts.lengthMs},
                     {QStringLiteral("normalized"), normalize}},
                    target);
    return ExitOk;
}
