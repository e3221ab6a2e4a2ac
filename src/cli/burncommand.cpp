/*
 * Runs the burn command. It opens the library, finds the named image, and picks a recorder from
 * the settings or from --recorder. It then loads the image's tracks and runs the burn job in a
 * local event loop until no job is running. A CompletionWatch on the engine notes whether the
 * write that completes the disc succeeded. The .cue and .bin files that appear in the data folder
 * during the run are reported with the result. The engines start before the recorder is chosen,
 * and the watch is connected before the job starts.
 */
#include "burning/burncd.h"
#include "burning/burnerdetection.h"
#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "burning/imagerecorder.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdpanerefresh.h"
#include "cli/clitexts.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/lookup.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/hitsoundcollection.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QSet>
#include <QTimer>
#include <memory>

namespace {

// The recorder a --recorder option names: "image" for the image recorder,
// a number from the recorder list, or a part of a recorder's description
// (its device path, for example). -1 after the message when none fits.
qint16 recorderIndex(RecordingEngine &engine, const QString &wanted)
{
    const qint16 count = engine.DeviceCount();
    // "image" matches only the recorder whose description equals the image recorder's.
    const QString imageRecorder = ImageRecorder().description();
    bool isNumber = false;
    // A numeric text is matched against the index only, never against a description.
    const int number = wanted.toInt(&isNumber);
    for (qint16 i = 0; i < count; ++i) {
        const QString description = engine.DeviceDescription(i);
        // With "2", only index 2 fits. With "sr0", the first description containing it in any
        // letter case fits.
        const bool fits = wanted == QLatin1String("image") ? description == imageRecorder
            : isNumber                                     ? number == i
                                                           : description.contains(wanted, Qt::CaseInsensitive);
        if (fits)
            return i;
    }
    // When nothing fits, the message lists every recorder as its index and trimmed description.
    QStringList names;
    for (qint16 i = 0; i < count; ++i)
        names << QStringLiteral("%1: ").arg(i) + engine.DeviceDescription(i).trimmed();
    output().message(LoadText(CliTextNoRecorder) + wanted + QLatin1Char('\n') + names.join(QLatin1Char('\n')));
    return -1;
}

// The recorder of the settings (as start-up checks it), or the one named.
bool chooseRecorder(const Arguments &arguments)
{
    // BurnerAvailable is set true and then replaced by DetermineDriver's result.
    burners().BurnerAvailable = true;
    burners().BurnerAvailable = DetermineDriver();
    RecordingEngine *engine = Burner();
    if (!engine)
        return false;
    if (arguments.values.contains(QStringLiteral("recorder"))) {
        const qint16 index = recorderIndex(*engine, arguments.values.value(QStringLiteral("recorder")));
        if (index < 0)
            return false;
        // The chosen index and its driver go into the settings; the final record reads
        // BrennerIndex to name the recorder.
        engine->SelectDevice(index);
        settings().BrennerIndex = index;
        settings().TreiberIndex = engine->DetectedDriver();
    }
    // With --recorder, the named device is used even when detection reported no available burner.
    return burners().BurnerAvailable || arguments.values.contains(QStringLiteral("recorder"));
}

// Whether the write that completes the disc ended well; the job itself
// reports only by its messages.
class CompletionWatch {
public:
    explicit CompletionWatch(RecordingEngine *engine)
    {
        // The engine is both sender and context object, so the connection also ends if the engine
        // is destroyed first.
        m_connection = QObject::connect(engine, &RecordingEngine::BurningProcessComplete, engine, [this](bool ok) {
            // Signals that arrive before WritingStarted leave the result unchanged. A set
            // CancelFlag makes a reported success count as not completed.
            if (burnJob().WritingStarted)
                m_completed = ok && !appState().CancelFlag;
        });
    }
    // Disconnecting here keeps a later signal from reaching this watch after it is gone.
    ~CompletionWatch() { QObject::disconnect(m_connection); }
    // Copying is barred because the connected lambda captures this.
    CompletionWatch(const CompletionWatch &) = delete;
    CompletionWatch &operator=(const CompletionWatch &) = delete;
    bool completed() const { return m_completed; }

private:
    QMetaObject::Connection m_connection;
    bool m_completed = false;
};

// Mirrors the track line and total bar of each job of the burn (a real
// write may follow a test); quits the loop when the last one has ended.
BurnJobViewer burnViewer(QEventLoop &loop)
{
    return [&loop](BurnJob *job) {
        // Shared pointers let every lambda of the job read the latest message and overall percent
        // after burnViewer returns.
        auto line = std::make_shared<QString>();
        auto total = std::make_shared<int>(0);
        QObject::connect(job, &MediaJob::infoMessage, job, [line](const QString &text) { *line = text; });
        QObject::connect(job, &MediaJob::percent, job, [line, total](int value) {
            *total = value;
            output().progress(*line, value);
        });
        // Sub-progress only repaints the line with the last overall percent.
        QObject::connect(job, &MediaJob::subPercent, job, [line, total] { output().progress(*line, *total); });
        QObject::connect(job, &MediaJob::finished, &loop, [&loop] {
            // The check is deferred to the loop's next turn instead of running inside the finished
            // signal, and the loop quits only if no job is running at that point.
            QTimer::singleShot(0, &loop, [&loop] {
                if (!BurnJobsRunning())
                    loop.quit();
            });
        });
    };
}

QSet<QString> discImageFiles(const QString &folder)
{
    // Only .cue and .bin file names are listed. The set difference taken after the burn gives the
    // ones that appeared during it.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.cue"), QStringLiteral("*.bin")}, QDir::Files);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace

int BurnCommand(const Arguments &arguments)
{
    // Exactly one word is accepted, the image to burn.
    if (arguments.words.isEmpty())
        return MissingArguments(arguments.command);
    if (arguments.words.size() > 1)
        return UsageError(LoadText(CliTextExtraArguments) + arguments.words.mid(1).join(QLatin1Char(' ')));
    if (const int status = OpenLibrary(); status != ExitOk)
        return status;
    const std::optional<qint32> nr = FindImage(arguments.words.first());
    if (!nr)
        return ExitFailed;
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(*nr);
    if (!image)
        return ExitFailed;
    // The engines start before chooseRecorder, which asks the engine for its devices.
    StartEngines();
    if (!chooseRecorder(arguments))
        return ExitFailed;

    HitSoundCollection sounds;
    LoadImageTracks(sounds, *nr, "quillora-cli burn");
    QList<BurnTrack> tracks = BurnTracksOf(sounds);
    if (arguments.has(QStringLiteral("normalize"))) {
        // --normalize marks every track, replacing the marks stored with the image.
        for (BurnTrack &track : tracks)
            track.normalize = true;
    }
    const bool test = arguments.has(QStringLiteral("test"));
    burnJob().BurnTestMode = test;
    const QString dataPath = settings().dataPath;
    // The folder is listed before the burn, so only files that appear later are reported.
    const QSet<QString> before = discImageFiles(dataPath);
    bool completed = false;
    {
        CompletionWatch watch(Burner());
        QEventLoop loop;
        // The level mode comes from the image's stored options, or the defaults when it has none.
        runBurnJob(tracks, image->Name, nullptr, *nr, burnViewer(loop), cdImageService().options(*nr).level);
        // The loop runs only while a job is still running. A job that has already ended leaves the
        // watch's result as it stands.
        if (BurnJobsRunning())
            loop.exec();
        completed = watch.completed();
    }
    // An incomplete or cancelled write gives a failure status and no record.
    if (!completed)
        return ExitFailed;
    QStringList written;
    // The new files are given as full paths in the data folder, sorted by name.
    for (const QString &name : discImageFiles(dataPath) - before)
        written << QDir(dataPath).filePath(name);
    written.sort();
    // The recorder named is the one at BrennerIndex, which --recorder sets. The text is the image
    // name, or the written files when there are any.
    output().record({{QStringLiteral("image"), *nr},
                     {QStringLiteral("name"), image->Name},
                     {QStringLiteral("test"), test},
                     {QStringLiteral("recorder"), Burner()->DeviceDescription(settings().BrennerIndex).trimmed()},
                     {QStringLiteral("files"), QJsonArray::fromStringList(written)}},
                    written.isEmpty()
                        ? image->Name
                        : LoadText(CliTextDiscImage) + QLatin1Char(' ') + written.join(QStringLiteral(", ")));
    return ExitOk;
}
