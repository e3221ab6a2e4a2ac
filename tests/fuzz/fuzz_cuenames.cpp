// Names and CD-TEXT going into a disc image: the input holds, NUL-separated,
// the image's name, the disc title, then each track's title and performer.
// Whatever they hold, the image is written as exactly one BIN and one CUE
// inside its folder, and the CUE sheet keeps its line structure.
#include "fuzzinput.h"

#include "audio/wavwriter.h"
#include "burning/cdaudio.h"
#include "burning/imagerecorder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>

namespace {

constexpr int TrackFrames = 600; // just over one sector
constexpr int MaxTracks = 3;

class QuietEvents : public WriteEvents {
public:
    void actTrack(int) override { }
    void percent(int) override { }
    void bufferFill(int) override { }
    void leadIn() override { }
    void leadOut() override { }
    void fixating() override { }
    void info(int, const QString &) override { }
    void failure(int, const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void userStop() override { }
    void trace(const QString &) override { }
};

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

void checkImageName(const QString &name)
{
    FUZZ_CHECK(!name.isEmpty() && !name.startsWith(QLatin1Char('.')));
    FUZZ_CHECK(QFile::encodeName(name).size() <= 200);
    FUZZ_CHECK(!hasLoneSurrogate(name));
    for (const QChar c : name)
        FUZZ_CHECK(c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char('"')
                   && c.category() != QChar::Other_Control);
}

// Every line is one of the commands the sheet writes, quoted texts hold no
// quote or control byte, and there is one TRACK line per track.
void checkCueSheet(const QByteArray &cue, qsizetype trackCount)
{
    static const QRegularExpression line(QStringLiteral(
        "^(TITLE \"[^\"\\x00-\\x1f]*\"|FILE \"[^\"\\x00-\\x1f]+\" BINARY|  TRACK \\d\\d AUDIO"
        "|    (TITLE|PERFORMER) \"[^\"\\x00-\\x1f]*\"|    PREGAP 00:02:00|    INDEX 01 \\d\\d:\\d\\d:\\d\\d)$"));
    FUZZ_CHECK(cue.endsWith('\n'));
    qsizetype tracks = 0;
    const QList<QByteArray> lines = cue.chopped(1).split('\n');
    for (const QByteArray &text : lines) {
        FUZZ_CHECK(line.match(QString::fromLatin1(text)).hasMatch());
        tracks += text.startsWith("  TRACK ");
    }
    FUZZ_CHECK(tracks == trackCount);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    WavWriter track(ScratchPath(QStringLiteral("track.wav")));
    const QList<qint16> samples(TrackFrames * 2, 0);
    if (!track.open(44100, 2) || !track.write(samples.constData(), size_t(samples.size())) || !track.commit())
        std::abort();
    QDir().mkpath(ScratchPath(QStringLiteral("images")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = SplitAtNul(data, size);
    WriteRequest request;
    request.finishDisc = true;
    request.imageFolder = ScratchPath(QStringLiteral("images"));
    request.imageName = QString::fromUtf8(parts.value(0));
    request.discTitle = QString::fromUtf8(parts.value(1));
    QList<ImageRecorder::ImageTrack> sheetTracks;
    for (qsizetype i = 2; i < parts.size() && request.tracks.size() < MaxTracks; i += 2) {
        const QString title = QString::fromUtf8(parts.at(i));
        const QString performer = QString::fromUtf8(parts.value(i + 1));
        request.tracks.append({ScratchPath(QStringLiteral("track.wav")), TrackFrames, title, performer});
        sheetTracks.append({sectorsForFrames(TrackFrames) * sheetTracks.size(), title, performer});
    }

    const QString name = safeImageName(request.imageName);
    checkImageName(name);
    const QByteArray cue = ImageRecorder::cueSheet(name + QLatin1String(".bin"), request.discTitle, sheetTracks);
    checkCueSheet(cue, sheetTracks.size());

    ImageRecorder recorder;
    QuietEvents events;
    const std::atomic<bool> abort{false};
    FUZZ_CHECK(recorder.write(request, events, abort));
    // Paths joined by hand: QDir::filePath reads a leading ":" as a resource.
    const QString folder = request.imageFolder + QLatin1Char('/');
    const QStringList written =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    FUZZ_CHECK(written.size() == 2 && written.contains(name + QLatin1String(".bin"))
               && written.contains(name + QLatin1String(".cue")));
    QFile sheet(folder + name + QLatin1String(".cue"));
    FUZZ_CHECK(sheet.open(QIODevice::ReadOnly) && sheet.readAll() == cue);
    for (const QString &file : written)
        FUZZ_CHECK(QFile::remove(folder + file));
    return 0;
}
