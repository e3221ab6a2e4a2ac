// Reading a written track back as a CD drive gives it: some frames early or
// late, perhaps short of its last frames. Modelled on a disc in memory.
#include "audiofixtures.h"
#include "burning/cdaudio.h"
#include "burning/trackreadback.h"
#include "testenv.h"

#include <QtTest>
#include <vector>

using namespace audiofixtures;

namespace {

constexpr qint64 StartSector = 40;
constexpr qint64 Frames = 30000;
constexpr qint64 DriveReach = 10 * CdFramesPerSector;

// Sound that matches itself nowhere but in place.
qint16 noiseAt(quint32 index)
{
    quint32 state = index * 2654435761u + 12345u;
    state ^= state >> 13;
    state *= 1274126177u;
    return qint16(state >> 16);
}

} // namespace

class tst_TrackReadBack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void driveReadsBack_data()
    {
        QTest::addColumn<int>("silentStart"); // frames of silence the track begins with
        QTest::addColumn<int>("shift");       // frames the drive reads late (early when negative)
        QTest::addColumn<int>("changedFrame");
        QTest::addColumn<int>("unreadableTail");
        QTest::addColumn<int>("silentTail");
        QTest::addColumn<QString>("result");
        QTest::newRow("in place") << 0 << 0 << -1 << 0 << 0 << "";
        QTest::newRow("late") << 0 << 300 << -1 << 0 << 0 << "";
        QTest::newRow("early") << 0 << -1234 << -1 << 0 << 0 << "";
        QTest::newRow("beyond the drive's reach")
            << 0 << int(DriveReach) + 500 << -1 << 0 << 0 << "the track's start was not found within 5880 frames";
        QTest::newRow("one changed frame") << 0 << 300 << 20000 << 0 << 0 << "frame 20000 differs";
        QTest::newRow("short end within reach") << 0 << 300 << -1 << 2000 << 0 << "";
        QTest::newRow("short end beyond reach") << 0 << 300 << -1 << 20000 << 0 << "the read-back ends at frame 0";
        QTest::newRow("silent end") << 0 << -50 << -1 << 0 << 1000 << "";
        QTest::newRow("silent end beyond reach") << 0 << -50 << -1 << 0 << 9000 << "frame 21000 differs";
        QTest::newRow("begins with silence") << 5000 << 300 << -1 << 0 << 0 << "";
    }
    void driveReadsBack()
    {
        QFETCH(int, silentStart);
        QFETCH(int, shift);
        QFETCH(int, changedFrame);
        QFETCH(int, unreadableTail);
        QFETCH(int, silentTail);
        QFETCH(QString, result);
        TestEnvironment env;
        QVector<qint16> track(Frames * 2);
        for (int i = silentStart * 2; i < track.size(); ++i)
            track[i] = noiseAt(quint32(i));
        const QString source = env.path("track.wav");
        QVERIFY(writeFile(source, pcm16Wav(track, 2, 44100)));

        // The previous track's sound before this one, silence after it.
        const qint64 origin = StartSector * CdFramesPerSector;
        std::vector<qint16> disc(size_t(origin + Frames + 2 * DriveReach) * 2, 0);
        for (qint64 i = 0; i < origin * 2; ++i)
            disc[size_t(i)] = noiseAt(quint32(1000000 + i));
        std::copy(track.begin(), track.end(), disc.begin() + (origin + shift) * 2);
        if (changedFrame >= 0)
            disc[size_t(origin + shift + changedFrame) * 2 + 1] ^= 0x40;
        const qint64 end = origin + shift + Frames;
        std::fill(disc.begin() + (end - silentTail) * 2, disc.begin() + end * 2, qint16(0));
        // The drive reads whole sectors, up to where it can.
        const qint64 readable = (end - unreadableTail + CdFramesPerSector - 1) / CdFramesPerSector * CdFramesPerSector;
        const SectorReader drive = [&](qint64 sector, qint64 count, char *into) {
            if (sector < 0 || (sector + count) * CdFramesPerSector > readable)
                return false;
            for (qint64 i = 0; i < count * CdFramesPerSector * 2; ++i)
                qToLittleEndian(disc[size_t(sector * CdFramesPerSector * 2 + i)], into + 2 * i);
            return true;
        };
        QCOMPARE(VerifyTrackReadBack(source, Frames, StartSector, drive, DriveReach), result);
    }
};

QTEST_GUILESS_MAIN(tst_TrackReadBack)
#include "tst_trackreadback.moc"
