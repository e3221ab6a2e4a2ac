// The player on the desktop's bus (MPRIS), called as a desktop calls it, on a
// private bus this test starts: the main window plays, pauses, stops, seeks
// and turns the volume when asked, and says what it plays.
#include "audiofixtures.h"
#include "categoryfixture.h"
#include "mainwindowfixture.h"
#include "privatebus.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "audio/playerservice.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/desktop/desktopplayer.h"
#include "ui/desktop/mprisservice.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/playercontrols.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Fixture;

namespace {

const QString Root = QStringLiteral("org.mpris.MediaPlayer2");
// The player interface name is also used by ChangeLog to keep only the changes of that interface.
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

// Records the PropertiesChanged and Seeked signals the desktop would follow.
class ChangeLog : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;
public Q_SLOTS:
    void seeked(qlonglong position) { seeks.append(position); }
    // Invalidated property names, the third argument, are ignored, and only changed values are
    // kept.
    void changed(const QString &interface, const QVariantMap &properties, const QStringList &)
    {
        if (interface == Player)
            changes.append(properties);
    }
};

class tst_Mpris : public QObject, public MainWindowFixture {
    Q_OBJECT

private:
    std::unique_ptr<PrivateBus> privateBus;
    QString address;
    std::unique_ptr<QDBusConnection> client;
    // Filled through the client connection by the subscriptions made in init and volumeAndSeek.
    ChangeLog log;

    // A method of the player object called without blocking this thread,
    // which also answers it.
    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QLatin1String(MprisService::ServiceName), QLatin1String(MprisService::ObjectPath), interface, method);
        message.setArguments(arguments);
        // The service answers on this same thread, so a blocking call could not be answered. The
        // spy's wait runs the event loop until the reply comes or 10 s pass.
        QDBusPendingCall pending = client->asyncCall(message);
        QDBusPendingCallWatcher watcher(pending);
        QSignalSpy done(&watcher, &QDBusPendingCallWatcher::finished);
        // The call may already be finished, and the spy would then never see the signal, so it is
        // checked first.
        if (!watcher.isFinished())
            done.wait(10000);
        return pending.reply();
    }
    QVariant property(const QString &interface, const QString &name)
    {
        const QDBusMessage reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name});
        // Get wraps the value in a QDBusVariant, which is unwrapped here. A reply without
        // arguments, such as an error or a timeout, gives an invalid QVariant.
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
    }
    QVariantMap metadata()
    {
        // Metadata comes as a dictionary inside a QDBusArgument and needs qdbus_cast to become a
        // QVariantMap.
        return qdbus_cast<QVariantMap>(property(Player, QStringLiteral("Metadata")).value<QDBusArgument>());
    }
    bool statusBecomes(const QString &status)
    {
        // Polls the status with a fresh Get each time, for up to 10 s, because a change is seen
        // only after the service has handled the call.
        return QTest::qWaitFor([&] { return property(Player, QStringLiteral("PlaybackStatus")) == status; }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon starts the private bus (Debian package dbus)");
    }

    void init()
    {
        QVERIFY(openFreshLibrary());
        qputenv("QUILLORA_AUDIO", "test");
        privateBus = std::make_unique<PrivateBus>();
        QVERIFY(privateBus->start(env->path(QStringLiteral("bus"))));
        address = privateBus->address();
        LoadEngines();
        // Resets the player state, so that a test does not start from the previous test's pause or
        // volume.
        player() = PlayerState();
        const QString song = env->path(QStringLiteral("canción.wav"));
        QVERIFY(audiofixtures::writeFile(song, audiofixtures::squareWav(4 * 44100, 8000)));
        Fixture::FileRow row;
        row.title = QStringLiteral("Canción de prueba");
        row.path = song;
        row.mp3 = false;
        // 4000 ms is reported over the bus as mpris:length 4000000, in microseconds, as checked in
        // playPauseStop.
        row.timeMs = 4000;
        row.size = 705644;
        row.interpret = QStringLiteral("Intérprete");
        addFile(row);
        showWindowAsStarted();
        window->ActivePane = window->lstFiles;
        // Row 0 of the file pane is selected, so that PlayPause has a song to start.
        SetRowSelected(window->lstFiles, 0);
        // Service and client use two named connections to the private bus, so every call goes
        // through the bus daemon as a desktop's would.
        OfferPlayerOnDesktop(window.get(), QDBusConnection::connectToBus(address, QStringLiteral("quillora")));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("desktop")));
        QVERIFY(client->isConnected());
        // Cleared before subscribing, so only changes from this test are recorded.
        log.changes.clear();
        QVERIFY(client->connect(QLatin1String(MprisService::ServiceName), QLatin1String(MprisService::ObjectPath),
                                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                                &log, SLOT(changed(QString, QVariantMap, QStringList))));
    }

    void cleanup()
    {
        // Playback is stopped before the connections and the bus go away.
        sndStop(false);
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("quillora"));
        privateBus.reset();
        qunsetenv("QUILLORA_AUDIO");
        closeAll();
    }

    void describesItself()
    {
        QCOMPARE(property(Root, QStringLiteral("Identity")).toString(), QStringLiteral("Quillora"));
        QCOMPARE(property(Root, QStringLiteral("CanRaise")).toBool(), true);
        QCOMPARE(property(Root, QStringLiteral("DesktopEntry")).toString(), QStringLiteral("com.velmont.Quillora"));
        QCOMPARE(property(Player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
        // While nothing plays, the track id is the NoTrack path.
        QCOMPARE(metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
                 QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
        QCOMPARE(property(Player, QStringLiteral("CanControl")).toBool(), true);
    }

    // Play, pause, play on and stop, as media keys give them.
    void playPauseStop()
    {
        QCOMPARE(call(Player, QStringLiteral("PlayPause")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(statusBecomes(QStringLiteral("Playing")));
        const QVariantMap data = metadata();
        QCOMPARE(data.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Canción de prueba"));
        QCOMPARE(data.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{QStringLiteral("Intérprete")});
        QCOMPARE(data.value(QStringLiteral("mpris:length")).toLongLong(), 4000000);
        QVERIFY(data.value(QStringLiteral("mpris:trackid"))
                    .value<QDBusObjectPath>()
                    .path()
                    .startsWith(QStringLiteral("/com/velmont/Quillora/track/")));
        // The signal arrives asynchronously, so the check retries until at least one change has
        // been logged.
        QTRY_VERIFY(!log.changes.isEmpty());
        QVERIFY(std::any_of(log.changes.begin(), log.changes.end(), [](const QVariantMap &change) {
            return change.value(QStringLiteral("PlaybackStatus")) == QStringLiteral("Playing");
        }));

        call(Player, QStringLiteral("Pause"));
        QVERIFY(statusBecomes(QStringLiteral("Paused")));
        QVERIFY(player().Paused);
        call(Player, QStringLiteral("Play"));
        QVERIFY(statusBecomes(QStringLiteral("Playing")));
        call(Player, QStringLiteral("Stop"));
        QVERIFY(statusBecomes(QStringLiteral("Stopped")));
        // A Stop over the bus also ends playback in the program, not only in the status it
        // reports.
        QVERIFY(IsPlayComplete());
    }

    // The desktop's sound menu turns the volume; a seek is announced.
    void volumeAndSeek()
    {
        call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
             {Player, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(0.3))});
        QTRY_COMPARE(playerService().volume(), qint16(30));
        QCOMPARE(property(Player, QStringLiteral("Volume")).toDouble(), 0.3);

        call(Player, QStringLiteral("Play"));
        QVERIFY(statusBecomes(QStringLiteral("Playing")));
        // Seeked is subscribed only once playback runs, so the list holds just the seek made
        // below.
        QVERIFY(client->connect(QLatin1String(MprisService::ServiceName), QLatin1String(MprisService::ObjectPath),
                                Player, QStringLiteral("Seeked"), &log, SLOT(seeked(qlonglong))));
        const QDBusObjectPath track = metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>();
        // SetPosition names the current track id, and 3000000 µs is 3 s into the 4 s song. Exactly
        // one Seeked with the same position is expected.
        call(Player, QStringLiteral("SetPosition"), {QVariant::fromValue(track), qlonglong(3000000)});
        QTRY_COMPARE(log.seeks, QList<qlonglong>{3000000});
    }

    void raiseShowsTheWindow()
    {
        window->showMinimized();
        call(Root, QStringLiteral("Raise"));
        // Raise is expected to bring the minimized window back; QTRY retries because the window
        // manager changes the state asynchronously.
        QTRY_VERIFY(!window->isMinimized());
    }
};

QTEST_MAIN(tst_Mpris)
#include "tst_mpris.moc"
