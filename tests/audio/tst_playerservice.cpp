// The player service on the real "test" output: its signals through play,
// pause, the next track at a track's end and stop, and playing and stopping
// without running the event loop inside the call.
#include "audiofixtures.h"
#include "testenv.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "audio/playerservice.h"
#include "audio/playerstate.h"
#include "library/hitsoundcollection.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace audiofixtures;
using State = PlayerService::State;

class tst_PlayerService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::shared_ptr<HitSoundCollection> m_tracks;
    QStringList m_paths;
    bool m_ran = false; // a timer set by the test has fired

    // A tone of the given tenths of a second.
    QString makeWav(const QString &name, int tenths)
    {
        const QString path = m_env->path(name);
        return writeFile(path, squareWav(tenths * 4410, 6000)) ? path : QString();
    }

    void addTrack(const QString &path, bool mp3)
    {
        const auto id = qint32(m_tracks->Count() + 1);
        const HitSoundPtr sound =
            m_tracks->Add(id, QString::number(id), path, 1, QString(), mp3, QString(), 0, 0, QString(), false);
        sound->setSelected(true);
        m_paths << path;
    }

    static bool queueEnds()
    {
        return QTest::qWaitFor([] { return !playerService().queueRunning() && player().playComplete; }, 20000);
    }

    static QList<State> states(const QSignalSpy &spy)
    {
        QList<State> seen;
        for (const QList<QVariant> &call : spy)
            seen << call.at(0).value<State>();
        return seen;
    }

private Q_SLOTS:
    void initTestCase() { LoadEngines(); }

    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        player() = PlayerState();
        m_tracks = std::make_shared<HitSoundCollection>();
        m_paths.clear();
        addTrack(makeWav(QStringLiteral("a.wav"), 30), false);
        addTrack(fixture(QStringLiteral("cbr128.mp3")), true);
    }

    void cleanup()
    {
        m_tracks->StopPlaying(false);
        QVERIFY(queueEnds());
        m_tracks.reset();
        m_env.reset();
    }

    // Each track is announced with its length, moves on, pauses and resumes
    // on request, and its end starts the next one.
    void signalsThroughAPlay()
    {
        PlayerService &service = playerService();
        QSignalSpy state(&service, &PlayerService::stateChanged);
        QSignalSpy track(&service, &PlayerService::trackChanged);
        QSignalSpy position(&service, &PlayerService::positionChanged);
        QSignalSpy queue(&service, &PlayerService::queueChanged);
        // Pause the first track once it has moved, and resume it.
        m_ran = false;
        connect(&service, &PlayerService::positionChanged, this, [this](qint32 ms) {
            if (ms == 0 || m_ran)
                return;
            m_ran = true;
            sndPause();
            QTimer::singleShot(0, this, [] { sndPause(); });
        });

        QVERIFY(m_tracks->Play());
        QVERIFY(service.queueRunning());
        QVERIFY(queueEnds());
        disconnect(&service, &PlayerService::positionChanged, this, nullptr);

        QCOMPARE(track.size(), 4);
        QCOMPARE(track.at(0).at(0).toString(), m_paths.at(0));
        QCOMPARE(track.at(1).at(0).toString(), QString());
        QCOMPARE(track.at(2).at(0).toString(), m_paths.at(1));
        QCOMPARE(track.at(3).at(0).toString(), QString());
        QCOMPARE(states(state),
                 QList<State>(
                     {State::Playing, State::Paused, State::Playing, State::Stopped, State::Playing, State::Stopped}));
        QCOMPARE(position.first(), QList<QVariant>({0, 3000}));
        bool moved = false;
        for (const QList<QVariant> &call : position)
            moved = moved || call.at(0).toInt() > 0;
        QVERIFY(moved);
        QCOMPARE(queue.size(), 2);
        QCOMPARE(queue.at(0).at(0).toBool(), true);
        QCOMPARE(queue.at(1).at(0).toBool(), false);
        QVERIFY(!m_tracks->PlayingSelection());
    }

    // A stop while the first track plays ends the queue at once: the player
    // is stopped when the call returns and the second track never starts.
    void stopEndsTheQueue()
    {
        PlayerService &service = playerService();
        QSignalSpy track(&service, &PlayerService::trackChanged);
        m_ran = false; // here: the player was stopped when the stop returned
        connect(&service, &PlayerService::trackChanged, this, [this](const QString &path) {
            if (!path.isEmpty())
                QTimer::singleShot(0, this, [this] {
                    m_tracks->StopPlaying(false);
                    m_ran = playerService().state() == State::Stopped && !playerService().queueRunning();
                });
        });
        QVERIFY(m_tracks->Play());
        QVERIFY(queueEnds());
        disconnect(&service, &PlayerService::trackChanged, this, nullptr);
        QVERIFY(m_ran);
        QCOMPARE(track.first().at(0).toString(), m_paths.at(0));
        QCOMPARE(track.size(), 2);
    }

    // Neither starting a selection nor stopping a track runs other events
    // inside the call: a timer due before the call has not fired after it.
    void noEventLoopInsidePlayOrStop()
    {
        m_ran = false;
        QTimer::singleShot(0, this, [this] { m_ran = true; });
        QVERIFY(m_tracks->Play());
        QVERIFY(!m_ran);
        QVERIFY(playerService().queueRunning());

        QSignalSpy state(&playerService(), &PlayerService::stateChanged);
        QVERIFY(state.wait(5000));
        QCOMPARE(playerService().state(), State::Playing);
        m_ran = false;
        QTimer::singleShot(0, this, [this] { m_ran = true; });
        sndStop(false);
        QVERIFY(!m_ran);
        QCOMPARE(playerService().state(), State::Stopped);
        QCOMPARE(states(state).last(), State::Stopped);
    }
};

QTEST_GUILESS_MAIN(tst_PlayerService)
#include "tst_playerservice.moc"
