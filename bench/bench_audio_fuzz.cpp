// Mutation fuzzing of the readers that see untrusted files: the 30-byte WAV
// header, the WAV facts and the MP3 facts. Each input is written to
// "current.bin" in the output folder before it is read, so after a crash
// that file is the input that caused it. Build with -fsanitize=address to
// find memory errors.
// Usage: bench_audio_fuzz OUTPUT_FOLDER ITERATIONS SEED_FILE...
#include "audio/mp3facts.h"
#include "audio/wavfacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

QByteArray mutate(QByteArray bytes, QRandomGenerator &random)
{
    const int edits = 1 + int(random.bounded(8));
    for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
        const int at = int(random.bounded(quint32(bytes.size())));
        switch (random.bounded(5)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes.truncate(at);
            break;
        case 2:
            bytes.insert(at, QByteArray(int(random.bounded(64)), char(random.bounded(256))));
            break;
        case 3:
            bytes[at] = char(0xFF);
            break;
        default:
            bytes.remove(at, int(random.bounded(32)));
            break;
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: bench_audio_fuzz OUTPUT_FOLDER ITERATIONS SEED_FILE...\n");
        return 2;
    }
    const QDir output(arguments[1]);
    const int iterations = arguments[2].toInt();
    QList<QByteArray> seeds;
    for (const QString &path : arguments.mid(3)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            seeds << file.readAll();
    }
    if (seeds.isEmpty())
        return 2;
    QRandomGenerator random(20261213);
    const QString current = output.filePath("current.bin");
    for (int i = 0; i < iterations; ++i) {
        const QByteArray input = mutate(seeds[int(random.bounded(quint32(seeds.size())))], random);
        QFile file(current);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            return 1;
        file.close();
        WavHeader header;
        ReadWavHeader(current, header);
        WavFacts wav;
        ReadWavFacts(current, wav);
        Mp3Facts mp3;
        ReadMp3Facts(current, mp3);
    }
    QFile::remove(current);
    std::printf("%d inputs read without a crash\n", iterations);
    return 0;
}
