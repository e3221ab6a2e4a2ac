/*
 * Runs the command-line program as a child process against a fresh TestEnvironment and checks its
 * exit status, standard output, standard error and --json lines. cli starts the binary and gathers
 * everything into a CliRun. Audio outputs are compared with what sox, lame, mpg123, flac and the
 * Vorbis and Opus tools make of the same inputs, using helpers that measure the largest sample
 * difference and the signal-to-difference ratio. Tests needing those tools skip when any of them
 * is missing from the PATH. The library and settings tests also hold the library, either from this
 * process or by starting the window program, or they alter the settings store, then check the
 * refusals and that the files stay unchanged.
 */
#include "audiofixtures.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "platform/settingsstore.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <csignal>

using namespace audiofixtures;

namespace {

// status stays -1 when the program didn't start, didn't finish in time or crashed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;

    // The --json lines of standard output.
    QList<QJsonObject> objects() const
    {
        QList<QJsonObject> list;
        // Each non-empty line of standard output is parsed as its own JSON document. A line that
        // isn't a JSON object still adds an empty object, so the counts in the tests cover every
        // line.
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            list << QJsonDocument::fromJson(line.toUtf8()).object();
        return list;
    }
    // The "message" texts in output order; objects without that key are skipped.
    QStringList messages() const
    {
        QStringList texts;
        for (const QJsonObject &object : objects()) {
            if (object.contains("message"))
                texts << object["message"].toString();
        }
        return texts;
    }
};

CliRun cli(const QStringList &arguments)
{
    QProcess process;
    // The binary's path comes from a compile-time macro.
    process.start(QStringLiteral(QUILLORA_CLI_BINARY), arguments);
    CliRun run;
    // The program gets up to 300000 ms (five minutes); a run that doesn't finish returns with
    // status -1 and empty output.
    if (!process.waitForStarted() || !process.waitForFinished(300000))
        return run;
    // A crash yields -1 rather than whatever exit code Qt reports for it.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Each tool must be found on the PATH by findExecutable; one missing tool makes the whole result
// false.
bool haveTools(const QStringList &tools)
{
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return false;
    }
    return true;
}

// Runs one of the reference tools (no shell); true when it succeeded.
bool tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The tool gets 120000 ms, and only a normal exit with code 0 counts as success.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One CD audio sector holds 588 stereo frames of two 16-bit samples: 588 × 4 = 2352 bytes.
constexpr int SectorBytes = 2352;

// Zero-fills up to the next whole sector: 2353 bytes become 4704, while an exact multiple or an
// empty array stays as it is.
QByteArray padded(QByteArray data)
{
    if (const qsizetype rest = data.size() % SectorBytes)
        data.append(QByteArray(SectorBytes - rest, '\0'));
    return data;
}

// Reads the bytes as native-endian 16-bit samples; an odd trailing byte is dropped.
QVector<qint16> samplesOf(const QByteArray &bytes)
{
    QVector<qint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

// Only the common length is compared, so extra samples at the end of either side are ignored and
// two empty inputs give 0.
int maxDifference(const QVector<qint16> &a, const QVector<qint16> &b)
{
    int most = 0;
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        most = qMax(most, qAbs(int(a[i]) - int(b[i])));
    return most;
}

// Signal to difference ratio in dB over the common samples.
double snrDb(const QVector<qint16> &ours, const QVector<qint16> &reference)
{
    double signal = 0;
    double noise = 0;
    for (qsizetype i = 0; i < qMin(ours.size(), reference.size()); ++i) {
        signal += double(reference[i]) * reference[i];
        const double d = double(ours[i]) - reference[i];
        noise += d * d;
    }
    return noise == 0 ? 200 : 10 * std::log10(signal / noise);
}

// A sine tone as 16-bit stereo PCM at 44.1 kHz.
QByteArray toneWav(int frames, double frequency)
{
    QVector<qint16> samples;
    for (int i = 0; i < frames; ++i) {
        const auto value = qint16(std::lround(12000 * std::sin(2 * M_PI * frequency * i / 44100)));
        samples << value << qint16(-value);
    }
    return pcm16Wav(samples, 2, 44100);
}

} // namespace

// Each test gets its own TestEnvironment, so the library, settings and home folder start empty
// every time.
class CliTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;

    QString path(const QString &relative) const { return m_env->path(relative); }

    // MP3 files of other rates, with and without their Xing/Info header,
    // made from a tone by sox and lame.
    QString makeMp3(const QString &name, int rate, bool infoHeader)
    {
        const QString source = path(name + ".src.wav");
        const QString mp3 = path(name + ".mp3");
        if (!tool("sox",
                  {"-n", "-r", QString::number(rate), "-c", "2", "-b", "16", source, "synth", "2.3", "sine", "440",
                   "sine", "660", "gain", "-6"}))
            return QString();
        QStringList arguments{
            "--quiet", "--resample", QString::number(rate / 1000.0), "-b", rate < 32000 ? "64" : "128", "--cbr"};
        if (!infoHeader)
            arguments << "-t";
        return tool("lame", arguments << source << mp3) ? mp3 : QString();
    }

    // The MP3 decoded by mpg123 at its own rate, then brought to CD format by sox.
    bool referenceDecode(const QString &mp3, const QString &reference, QString *native = nullptr)
    {
        const QString decoded = reference + ".native.wav";
        if (native)
            *native = decoded;
        return tool("mpg123", {"-q", "-w", decoded, mp3})
            && tool("sox", {"-D", decoded, "-r", "44100", "-c", "2", "-b", "16", reference});
    }

private Q_SLOTS:
    void init()
    {
        // The old environment is destroyed before the new one is built.
        m_env.reset();
        m_env.reset(new TestEnvironment);
    }
    void cleanup() { m_env.reset(); }

    void mp3s_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("infoHeader");
        QTest::addColumn<int>("bitRate");
        // The expected bit rate follows makeMp3's choice: 128000 at 48 kHz and 64000 at 22.05 kHz.
        QTest::newRow("48 kHz") << 48000 << true << 128000;
        QTest::newRow("48 kHz, no Info header") << 48000 << false << 128000;
        QTest::newRow("22.05 kHz") << 22050 << true << 64000;
        QTest::newRow("22.05 kHz, no Info header") << 22050 << false << 64000;
    }

    // info names what keeps these MP3 files off a CD, and gives the exact
    // length of what mpg123 decodes.
    void infoOfMp3s_data() { mp3s_data(); }
    void infoOfMp3s()
    {
        QFETCH(int, rate);
        QFETCH(bool, infoHeader);
        QFETCH(int, bitRate);
        if (!haveTools({"sox", "lame", "mpg123"}))
            QSKIP("sox, lame and mpg123 make and check the inputs");
        const QString mp3 = makeMp3("tone", rate, infoHeader);
        QVERIFY(!mp3.isEmpty());
        QString native;
        QVERIFY(referenceDecode(mp3, path("ref.wav"), &native));
        QVector<qint16> decoded;
        int channels = 0;
        int nativeRate = 0;
        QVERIFY(readSamples(native, decoded, &channels, &nativeRate));
        // mpg123 keeps the MP3's rate, which confirms the tools made the input intended.
        QCOMPARE(nativeRate, rate);

        const CliRun run = cli({"info", "--json", mp3});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.objects().size(), 1);
        const QJsonObject facts = run.objects().first();
        QCOMPARE(facts["file"].toString(), mp3);
        QCOMPARE(facts["kind"].toString(), "mp3");
        QCOMPARE(facts["sample_rate"].toInt(), rate);
        QCOMPARE(facts["channels"].toInt(), 2);
        QCOMPARE(facts["bit_rate"].toInt(), bitRate);
        // The expected length comes from mpg123's decode: samples / channels gives frames, so
        // 110400 frames at 48000 Hz would give 2300 ms.
        QCOMPARE(facts["length_ms"].toInt(), qRound(double(decoded.size() / channels) * 1000.0 / rate));
        QCOMPARE(facts["cd_ready"].toBool(), false);
        QVERIFY(facts["cd_issues"].toVariant().toStringList().contains("sample_rate"));
        // bit_rate is listed as an issue only in the 64 kbit/s rows.
        QCOMPARE(facts["cd_issues"].toVariant().toStringList().contains("bit_rate"), bitRate < 128000);
        QVERIFY(facts["cd_verdict"].toString().startsWith(mp3 + LoadText(4021) + ": " + LoadText(8112)));

        const CliRun plain = cli({"info", mp3});
        QCOMPARE(plain.status, 0);
        QVERIFY(plain.out.contains(LoadText(8116) + QStringLiteral(" %1 Hz").arg(rate)));
        QVERIFY(plain.out.contains(LoadText(4101)));
        QVERIFY(plain.out.contains(mp3 + LoadText(4021)));
    }

    // A CD-ready file, and files info cannot describe.
    void infoVerdicts()
    {
        // 4410 frames at 44100 Hz give the 100 ms checked below, and 44100 × 2 channels × 16 bits
        // gives 1411200 bit/s.
        const QString wav = path("cd.wav");
        QVERIFY(writeFile(wav, toneWav(4410, 440)));
        const QString text = path("notes.mp3");
        QVERIFY(writeFile(text, QByteArray("no sound here\n").repeated(100)));
        const CliRun run = cli({"info", "--json", fixture("cbr128.mp3"), wav, text, path("missing.wav")});
        // Status 1 because two of the four inputs can't be described. All four still give one JSON
        // object each: two descriptions and two messages.
        QCOMPARE(run.status, 1);
        const QList<QJsonObject> objects = run.objects();
        QCOMPARE(objects.size(), 4);
        QCOMPARE(objects[0]["cd_ready"].toBool(), true);
        QCOMPARE(objects[0]["cd_verdict"].toString(), LoadText(8111));
        QCOMPARE(objects[1]["kind"].toString(), "wav");
        QCOMPARE(objects[1]["length_ms"].toInt(), 100);
        QCOMPARE(objects[1]["bit_rate"].toInt(), 1411200);
        QCOMPARE(objects[1]["cd_ready"].toBool(), true);
        QCOMPARE(run.messages(),
                 QStringList({text + ": " + LoadText(5332), LoadText(4077) + path("missing.wav") + LoadText(4078)}));
    }

    // convert gives 44.1 kHz 16-bit stereo that sounds as mpg123 + sox do.
    void convertMp3s_data() { mp3s_data(); }
    void convertMp3s()
    {
        QFETCH(int, rate);
        QFETCH(bool, infoHeader);
        if (!haveTools({"sox", "lame", "mpg123"}))
            QSKIP("sox, lame and mpg123 make and check the inputs");
        const QString mp3 = makeMp3("tone", rate, infoHeader);
        QVERIFY(!mp3.isEmpty());
        QVERIFY(referenceDecode(mp3, path("ref.wav")));
        QDir().mkpath(path("out"));
        const QString target = path("out/tone.wav");
        const CliRun run = cli({"convert", "--json", mp3, target});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.objects().size(), 1);
        QCOMPARE(run.objects().first()["output"].toString(), target);
        QCOMPARE(run.objects().first()["sample_rate"].toInt(), 44100);
        // The output folder must hold only the result, with no temporary or hidden leftovers.
        QCOMPARE(QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"tone.wav"});
        QVector<qint16> ours;
        QVector<qint16> reference;
        int channels = 0;
        int outRate = 0;
        QVERIFY(readSamples(target, ours, &channels, &outRate));
        QVERIFY(readSamples(path("ref.wav"), reference));
        QCOMPARE(channels, 2);
        QCOMPARE(outRate, 44100);
        // Lengths may differ by up to two stereo frames, that is four samples.
        QVERIFY2(qAbs(ours.size() - reference.size()) <= 2 * 2,
                 qPrintable(QStringLiteral("%1 against %2 samples").arg(ours.size()).arg(reference.size())));
        // The same sound as sox's resampler makes of mpg123's decoding (about
        // 88 dB apart here); libmpg123's own resampler stays about 20 dB away.
        const double snr = snrDb(ours, reference);
        // The 60 dB threshold still fails for libmpg123's resampler at about 20 dB.
        QVERIFY2(snr > 60, qPrintable(QStringLiteral("%1 dB").arg(snr)));
    }

    // A 44.1 kHz MP3 converts sample for sample as mpg123 decodes it; with
    // --normalize its peak goes to -1 dBFS as sox's normalizing puts it.
    void convertNormalizes()
    {
        if (!haveTools({"sox", "mpg123"}))
            QSKIP("sox and mpg123 check the output");
        // The fixture is already at 44.1 kHz, so no resampling happens and mpg123's output is the
        // reference itself. sox's "gain -n -1" gives the normalized reference.
        const QString mp3 = fixture("cbr128.mp3");
        QVERIFY(tool("mpg123", {"-q", "-w", path("ref.wav"), mp3}));
        QVERIFY(tool("sox", {"-D", path("ref.wav"), path("refnorm.wav"), "gain", "-n", "-1"}));
        QCOMPARE(cli({"convert", mp3, path("plain.wav")}).status, 0);
        const CliRun run = cli({"convert", mp3, path("norm.wav"), "--normalize"});
        QCOMPARE(run.status, 0);
        // Without --json, standard output holds only the output path and a newline.
        QCOMPARE(run.out, path("norm.wav") + "\n");
        QVector<qint16> plain, normalized, reference, referenceNormalized;
        QVERIFY(readSamples(path("plain.wav"), plain));
        QVERIFY(readSamples(path("norm.wav"), normalized));
        QVERIFY(readSamples(path("ref.wav"), reference));
        QVERIFY(readSamples(path("refnorm.wav"), referenceNormalized));
        QCOMPARE(plain.size(), reference.size());
        QVERIFY(maxDifference(plain, reference) <= 1);
        QCOMPARE(normalized.size(), referenceNormalized.size());
        QVERIFY(maxDifference(normalized, referenceNormalized) <= 1);
    }

    void convertRefuses()
    {
        // Three refusals follow: a target that exists, a mono input and an input that is missing.
        const QString existing = path("exists.wav");
        QVERIFY(writeFile(existing, QByteArray("keep")));
        const QString mono = path("mono.wav");
        QVERIFY(writeFile(mono, pcm16Wav(QVector<qint16>(4410, 1000), 1, 44100)));
        CliRun run = cli({"convert", fixture("cbr128.mp3"), existing});
        QCOMPARE(run.status, 1);
        // The existing target must keep its four bytes.
        QCOMPARE(run.err, "quillora-cli: " + existing + ": " + LoadText(4093) + "\n");
        QCOMPARE(readAll(existing), QByteArray("keep"));
        run = cli({"convert", "--json", mono, path("out.wav")});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.messages(), QStringList{mono + LoadText(4021) + ": " + LoadText(8113)});
        // A refused input must not leave a partial output.
        QVERIFY(!QFile::exists(path("out.wav")));
        run = cli({"convert", path("none.mp3"), path("out.wav")});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains(LoadText(4077) + path("none.mp3") + LoadText(4078)));
        // No temporary entries starting with ".quillora-cli" may remain in the environment's root.
        QCOMPARE(QDir(m_env->root()).entryList({".quillora-cli*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // A CD image made, filled and burned to a disc image from the command
    // line holds exactly what the independent decoders make of its tracks.
    void cdToDiscImage()
    {
        if (!haveTools({"sox", "lame", "mpg123"}))
            QSKIP("sox, lame and mpg123 make and check the inputs");
        const QString wav = path("music/uno.wav");
        QDir().mkpath(path("music"));
        // 44117 frames are 176468 bytes, which is 68 bytes past 75 whole sectors. padded therefore
        // adds 2284 zero bytes after the first track, and the BIN checks depend on that padding.
        QVERIFY(writeFile(wav, toneWav(44100 + 17, 330)));
        const QString mp3 = fixture("cbr128.mp3");
        const QString mp3at48 = makeMp3("music/tres", 48000, false);
        QVERIFY(!mp3at48.isEmpty());

        CliRun run = cli({"cd", "new", "--json", "Fiesta"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.objects().first()["name"].toString(), "Fiesta");
        // A name differing only in case from an existing CD is refused.
        QCOMPARE(cli({"cd", "new", "fiesta"}).err, "quillora-cli: " + LoadText(5365) + "\n");

        // The 48 kHz MP3 cannot go on the CD as it is; its conversion can.
        run = cli({"cd", "add", "Fiesta", wav, mp3, mp3at48});
        // The add fails as a whole with status 1, yet the output shows the other two files were
        // added.
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains("quillora-cli: " + mp3at48 + LoadText(4021)));
        QVERIFY(run.out.startsWith(LoadText(8119) + " 2\tFiesta\t"));
        const QString converted = path("music/tres.wav");
        QCOMPARE(cli({"convert", mp3at48, converted}).status, 0);
        QCOMPARE(cli({"cd", "add", "Fiesta", converted}).status, 0);

        run = cli({"cd", "show", "Fiesta", "--json"});
        QCOMPARE(run.status, 0);
        QList<QJsonObject> objects = run.objects();
        QCOMPARE(objects.size(), 4);
        QCOMPARE(objects[0]["tracks"].toInt(), 3);
        QStringList paths;
        // Object 0 is the CD itself; objects 1 to 3 are its tracks, with positions following the
        // order they were added in.
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(objects[i]["position"].toInt(), i);
            paths << objects[i]["path"].toString();
        }
        QCOMPARE(paths, QStringList({wav, mp3, converted}));
        // The files entered the library's category of new files, the one
        // the CD refused too.
        run = cli({"list", "--json", LoadText(2001)});
        // The category holds four files: the WAV, the fixture, the refused 48 kHz MP3 and its
        // conversion.
        QCOMPARE(run.objects().size(), 4);

        run = cli({"burn", "Fiesta", "--recorder", "image", "--test"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.contains(LoadText(5324)));
        // A --test burn must write no CUE or BIN into the home folder.
        QCOMPARE(QDir(m_env->home()).entryList({"*.cue", "*.bin"}), QStringList());

        run = cli({"burn", "Fiesta", "--recorder", "image", "--json"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.messages().contains(LoadText(6011)));
        const QJsonObject burned = run.objects().last();
        QCOMPARE(burned["files"].toVariant().toStringList(),
                 QStringList({m_env->home() + "/Fiesta.bin", m_env->home() + "/Fiesta.cue"}));
        // Burning must not leave converted WAV files behind in tmp.
        QCOMPARE(QDir(path("tmp")).entryList({"*.wav"}, QDir::Files), QStringList());

        QVERIFY(tool("mpg123", {"-q", "-w", path("mp3ref.wav"), mp3}));
        const QByteArray one = cdSamples(wav);
        const QByteArray two = cdSamples(path("mp3ref.wav"));
        const QByteArray three = cdSamples(converted);
        const QByteArray bin = readAll(m_env->home() + "/Fiesta.bin");
        // The BIN is the three tracks back to back, each zero-padded to whole sectors.
        QCOMPARE(bin.size(), padded(one).size() + padded(two).size() + padded(three).size());
        QCOMPARE(bin.left(padded(one).size()), padded(one));
        // The MP3 track is compared over its unpadded length only, allowing a difference of 1
        // against mpg123's decode.
        QVERIFY(maxDifference(samplesOf(bin.mid(padded(one).size(), two.size())), samplesOf(two)) <= 1);
        QCOMPARE(bin.right(padded(three).size()), padded(three));
        QVERIFY(readAll(m_env->home() + "/Fiesta.cue").contains("FILE \"Fiesta.bin\" BINARY"));

        run = cli({"cd", "list", "--json"});
        QCOMPARE(run.objects().size(), 2);
        // Fiesta is the second of the two CDs listed.
        QCOMPARE(run.objects()[1]["name"].toString(), "Fiesta");
        QCOMPARE(run.objects()[1]["burned"].toBool(), true);
    }

    // A library of all five kinds scanned, one CD of them written to an
    // image: each track of the BIN is its file as the format's own decoder
    // gives it (Opus resampled by sox), one after the other, and the CUE
    // sheet starts each where it is.
    void fiveKindsToOneImage()
    {
        if (!haveTools({"sox", "lame", "mpg123", "flac", "oggenc", "oggdec", "opusenc", "opusdec"}))
            QSKIP("sox, lame, mpg123, flac, vorbis-tools and opus-tools make and check the inputs");
        QDir().mkpath(path("music"));
        // sox makes 3.3 s of a 440–880 Hz sweep in the given wave shape at gain -8 and returns the
        // path, or an empty string on failure.
        const auto source = [this](const QString &name, int rate, const QString &tone) {
            const QString wav = path(name);
            return tool("sox",
                        {"-n", "-r", QString::number(rate), "-c", "2", "-b", "16", wav, "synth", "3.3", tone, "440-880",
                         "gain", "-8"})
                ? wav
                : QString();
        };
        const QString wav = path("music/cinco.wav");
        // This WAV goes onto the CD itself, as the fifth file.
        QVERIFY(!source("music/cinco.wav", 44100, "square").isEmpty());
        QVERIFY(tool("lame", {"--quiet", "-b", "192", source("a.wav", 44100, "sine"), path("music/uno.mp3")}));
        QVERIFY(tool("flac", {"-s", source("b.wav", 44100, "triangle"), "-o", path("music/dos.flac")}));
        QVERIFY(tool("oggenc", {"-Q", source("c.wav", 44100, "sine"), "-o", path("music/tres.ogg")}));
        // The Opus source is made at 48 kHz, unlike the others.
        QVERIFY(tool("opusenc", {"--quiet", source("d.wav", 48000, "sawtooth"), path("music/cuatro.opus")}));

        // Very low minimum sizes, so every generated file is taken in by the scan.
        CliRun run = cli({"scan", path("music"), "--min-mp3", "1", "--min-wav", "1"});
        QCOMPARE(run.status, 0);
        const QStringList files{path("music/uno.mp3"), path("music/dos.flac"), path("music/tres.ogg"),
                                path("music/cuatro.opus"), wav};
        QCOMPARE(cli({"cd", "new", "Cinco"}).status, 0);
        run = cli(QStringList{"cd", "add", "Cinco"} + files);
        QCOMPARE(run.status, 0);
        QCOMPARE(cli({"burn", "Cinco", "--recorder", "image"}).status, 0);

        QVERIFY(tool("mpg123", {"-q", "-w", path("ref1.wav"), files[0]}));
        QVERIFY(tool("flac", {"-s", "-d", files[1], "-o", path("ref2.wav")}));
        QVERIFY(tool("oggdec", {"-Q", files[2], "-o", path("ref3.wav")}));
        // opusdec decodes to float at its own rate; sox then converts to 16-bit at 44.1 kHz with
        // "rate -v".
        QVERIFY(tool("opusdec", {"--quiet", "--float", files[3], path("ref4.float.wav")}));
        QVERIFY(tool("sox", {"-D", path("ref4.float.wav"), "-b", "16", path("ref4.wav"), "rate", "-v", "44100"}));
        const QList<QByteArray> references{cdSamples(path("ref1.wav")), cdSamples(path("ref2.wav")),
                                           cdSamples(path("ref3.wav")), cdSamples(path("ref4.wav")), cdSamples(wav)};
        const QByteArray bin = readAll(m_env->home() + "/Cinco.bin");
        const QByteArray cue = readAll(m_env->home() + "/Cinco.cue");
        qsizetype at = 0;
        for (int i = 0; i < references.size(); ++i) {
            const QByteArray &reference = references[i];
            QVERIFY(!reference.isEmpty());
            // The CUE time is minutes:seconds:sectors at 75 sectors per second. A byte offset of
            // 2352 × 4575 is sector 4575, which is 61 s and gives "INDEX 01 01:01:00".
            const qsizetype sector = at / SectorBytes;
            const QString index = QString::asprintf("TRACK %02d AUDIO", i + 1);
            const QString start = QString::asprintf("INDEX 01 %02d:%02d:%02d", int(sector / 75 / 60),
                                                    int(sector / 75 % 60), int(sector % 75));
            const qsizetype track = cue.indexOf(index.toLatin1());
            // The track's start must appear after its own TRACK line.
            QVERIFY2(track >= 0 && cue.indexOf(start.toLatin1(), track) > track, qPrintable(start));
            const QVector<qint16> ours = samplesOf(bin.mid(at, reference.size()));
            const double agreement = snrDb(ours, samplesOf(reference));
            // mpg123 and the CD's preparation run the same decoder; the
            // lossless and Vorbis decodes are the same samples.
            QVERIFY2(i == 3 ? agreement >= 90 : maxDifference(ours, samplesOf(reference)) <= 1,
                     qPrintable(QStringLiteral("track %1: %2 dB").arg(i + 1).arg(agreement)));
            // The next track starts after this one's padded length.
            at += padded(reference).size();
        }
        // Nothing may follow the last padded track.
        QCOMPARE(bin.size(), at);
    }

    // The update window's scan with the sizes given, the tree, a category
    // and the search.
    void scanListAndSearch()
    {
        QDir().mkpath(path("music/sub"));
        QVERIFY(writeFile(path("music/grande.wav"), toneWav(2600, 440))); // 10 KB
        // At 3 KB this file falls below the minimum of 5 given to the scan, so only the other two
        // files are added.
        QVERIFY(writeFile(path("music/sub/pequeña.mp3"), readAll(fixture("cbr128.mp3")).left(3 * 1024)));
        QVERIFY(writeFile(path("music/sub/otra.mp3"), readAll(fixture("cbr128.mp3"))));
        CliRun run = cli({"scan", path("music"), "--min-wav", "5", "--min-mp3", "5", "--json"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.objects(), QList<QJsonObject>{QJsonObject({{"folder", path("music")}, {"added", 2}})});

        run = cli({"list"});
        QCOMPARE(run.status, 0);
        const QStringList tree = run.out.split('\n', Qt::SkipEmptyParts);
        // The plain listing prints 25 lines, and the first one is category 1 with the two new
        // files.
        QCOMPARE(tree.size(), 25);
        QCOMPARE(tree.first(), "1\t" + LoadText(2001) + "\t2 " + LoadText(5032));

        run = cli({"list", "--json", "1"});
        QCOMPARE(run.objects().size(), 2);
        QCOMPARE(run.objects()[0]["title"].toString(), "grande");
        QCOMPARE(run.objects()[1]["path"].toString(), path("music/sub/otra.mp3"));

        run = cli({"search", "OTR", "--json"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.objects().size(), 1);
        QCOMPARE(run.objects()[0]["category_name"].toString(), LoadText(2001));
        run = cli({"search", "--time", "0:00"});
        QCOMPARE(run.status, 0);
        // This search prints exactly one line.
        QCOMPARE(run.out.count('\n'), 1);

        run = cli({"search", "nada"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, "quillora-cli: " + LoadText(4028) + "\n");
        run = cli({"list", "Nada"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, "quillora-cli: " + LoadText(8107) + "Nada\n");
        run = cli({"scan", path("music"), "--min-mp3", "2000"});
        // An out-of-range option value ends with status 2, like the command-line mistakes. The
        // message quotes 1500 between its two texts.
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains(LoadText(5328) + "1500" + LoadText(5327)));
    }

    // The library, the settings and the refusals: a library the running
    // program holds, and settings of another version.
    void libraryHeldByTheProgram()
    {
        // Set in this process before systemEnvironment() is read, so the window program inherits
        // it and writes its screenshots into "shots".
        qputenv("QUILLORA_SHOTS", path("shots").toUtf8());
        QProcess program;
        // The window program runs here without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(QUILLORA_BINARY, {});
        QVERIFY(program.waitForStarted());
        // A first start stops at the setup wizard, holding the library.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("shots/frmWizard.png")), 60000);
        const CliRun run = cli({"cd", "list"});
        // Status 3 is what the command line returns while the library is held.
        QCOMPARE(run.status, 3);
        QCOMPARE(run.err, "quillora-cli: " + LoadText(8105) + "\n");
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        qunsetenv("QUILLORA_SHOTS");
    }

    void libraryLockedByAnotherProcess()
    {
        // The settings file and MP3.mdb must both exist before the library can be opened from this
        // process.
        QCOMPARE(cli({"cd", "list"}).status, 0); // a first use stores the settings
        QVERIFY(QFile::exists(m_env->path("config/Velmont/Quillora/settings.json")));
        QVERIFY(QFile::exists(m_env->home() + "/MP3.mdb"));
        // Opening the database here holds the library, so the child process must refuse with
        // status 3 until it is closed again.
        QVERIFY(OpenHitDatabase());
        const CliRun run = cli({"list"});
        QCOMPARE(run.status, 3);
        QCOMPARE(run.err, "quillora-cli: " + LoadText(8105) + "\n");
        CloseHitDatabase();
        QCOMPARE(cli({"list"}).status, 0);
    }

    void settingsOfAnotherVersion()
    {
        QCOMPARE(cli({"cd", "list"}).status, 0);
        // Writing another version into the settings makes the command line refuse with status 1,
        // and MP3.mdb must stay byte for byte the same.
        QVERIFY(WriteValue(HKEY_CURRENT_USER, "Software\\Velmont\\Quillora", "version", QStringLiteral("0.9.0")));
        const QByteArray library = readAll(m_env->home() + "/MP3.mdb");
        const CliRun run = cli({"cd", "list"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, "quillora-cli: " + LoadText(8106) + "\n");
        QCOMPARE(readAll(m_env->home() + "/MP3.mdb"), library);
    }

    // A store the program cannot read is not taken for a first use: the
    // library and the damaged file stay as they are.
    void damagedSettingsAreLeftAlone()
    {
        QCOMPARE(cli({"cd", "list"}).status, 0);
        const QString store = m_env->path("config/Velmont/Quillora/settings.json");
        QByteArray broken = readAll(store);
        // A comma inserted before the last '}' leaves a trailing comma, which makes the JSON
        // unreadable.
        broken.insert(broken.lastIndexOf('}'), ',');
        QVERIFY(writeFile(store, broken));
        const QByteArray library = readAll(m_env->home() + "/MP3.mdb");
        const CliRun run = cli({"list"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, "quillora-cli: " + LoadText(8135) + store + "\n");
        QCOMPARE(readAll(store), broken);
        QCOMPARE(readAll(m_env->home() + "/MP3.mdb"), library);
        // No new or backup library file may appear beside MP3.mdb.
        QCOMPARE(QDir(m_env->home()).entryList({"MP3*"}, QDir::Files), QStringList{"MP3.mdb"});
    }

    void commandLineMistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Each row's message is a text, then the offending word and, for most rows, a newline and
        // a usage hint.
        QTest::newRow("unknown command") << QStringList{"play", "x"} << LoadText(8100) + "play\n" + LoadText(8124);
        QTest::newRow("unknown option") << QStringList{"info", "--loud", "x"}
                                        << LoadText(8101) + "--loud\n" + LoadText(8124);
        QTest::newRow("option of another command")
            << QStringList{"info", "--test", "x"} << LoadText(8101) + "--test\n" + LoadText(8124);
        QTest::newRow("missing value") << QStringList{"burn", "X", "--recorder"}
                                       << LoadText(8102) + "--recorder\n" + LoadText(8124);
        QTest::newRow("missing words") << QStringList{"convert", "a.mp3"} << LoadText(8103) + " " + LoadText(8128);
        QTest::newRow("extra words") << QStringList{"cd", "show", "A", "B"} << LoadText(8104) + "B\n" + LoadText(8124);
        QTest::newRow("no command") << QStringList{} << LoadText(8103) + "\n  " + LoadText(8127);
    }
    void commandLineMistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        CliRun run = cli(arguments);
        // Every mistake exits with status 2 and prints to standard error only.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith("quillora-cli: " + message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // With --json, the same message comes as a JSON object on standard output and standard
        // error stays empty.
        run = cli(arguments << "--json");
        QCOMPARE(run.status, 2);
        QVERIFY(run.messages().value(0).startsWith(message));
        QCOMPARE(run.err, QString());
        // The library is never created, since the arguments are refused before it is opened.
        QVERIFY(!QFile::exists(m_env->home() + "/MP3.mdb"));
    }

    void helpAndVersion()
    {
        CliRun run = cli({"--version"});
        QCOMPARE(run.status, 0);
        // The expected line joins a compile-time version macro to the program name.
        QCOMPARE(run.out, "quillora-cli " QUILLORA_VERSION_STRING "\n");
        run = cli({"burn", "--help"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, LoadText(8103) + " " + LoadText(8133) + "\n");
        run = cli({"--help"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains(LoadText(8132)));
    }
};

// No QApplication is needed, because the window program runs as a separate process.
QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
