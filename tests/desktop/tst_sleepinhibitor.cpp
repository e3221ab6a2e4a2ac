// No sleep in the middle of a burn: the lock is asked of a stand-in logind
// (or desktop portal) on a private bus this test starts, as the program asks
// the real ones, and held exactly as long as a job runs.
#include "privatebus.h"
#include "testenv.h"

#include "core/stayawake.h"
#include "library/filecopier.h"
#include "ui/desktop/sleepinhibitor.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString Reason = QStringLiteral("Quillora está grabando un CD");

// Whether every writing end of the pipe has been closed.
bool hungUp(int readEnd)
{
    pollfd entry{readEnd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLHUP);
}

} // namespace

// logind's Inhibit as the system bus offers it: a pipe's writing end per call.
class StandInLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls;
    QList<int> readEnds;
    ~StandInLogind() override
    {
        for (int fd : std::as_const(readEnds))
            ::close(fd);
    }
public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        calls.append(QStringList{what, who, why, mode}.join(QLatin1Char('|')));
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        readEnds.append(ends[0]);
        QDBusUnixFileDescriptor lock(ends[1]); // a copy goes to the caller
        ::close(ends[1]);
        return lock;
    }
};

// The desktop portal's Inhibit and the request it hands back.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
    QStringList reasons;
public Q_SLOTS:
    QDBusObjectPath Inhibit(const QString &, uint flags, const QVariantMap &options)
    {
        reasons.append(options.value(QStringLiteral("reason")).toString() + QStringLiteral(" flags ")
                       + QString::number(flags));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1"));
    }
};

class StandInRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    int closed = 0;
public Q_SLOTS:
    void Close() { ++closed; }
};

class tst_SleepInhibitor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<PrivateBus> privateBus;
    QString address;

    QDBusConnection bus(const QString &name) { return QDBusConnection::connectToBus(address, name); }
    bool offerLogind(StandInLogind &logind)
    {
        QDBusConnection service = bus(QStringLiteral("logind"));
        return service.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                      QDBusConnection::ExportAllSlots)
            && service.registerService(QStringLiteral("org.freedesktop.login1"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon starts the private bus (Debian package dbus-daemon)");
    }

    void init()
    {
        env = std::make_unique<TestEnvironment>();
        privateBus = std::make_unique<PrivateBus>();
        QVERIFY(privateBus->start(env->path(QStringLiteral("bus"))));
        address = privateBus->address();
    }

    void cleanup()
    {
        for (const char *name : {"logind", "portal", "program", "session"})
            QDBusConnection::disconnectFromBus(QLatin1String(name));
        privateBus.reset();
        SetStayAwakeProvider({});
        env.reset();
    }

    // One lock for any number of holds, asked as logind wants it, released
    // (its descriptor closed) when the last hold goes.
    void logindLockFollowsTheHolds()
    {
        StandInLogind logind;
        QVERIFY(offerLogind(logind));
        SleepInhibitor inhibitor(bus(QStringLiteral("program")), QDBusConnection(QStringLiteral("none")), Reason);

        StayAwakeToken first = inhibitor.hold();
        StayAwakeToken second = inhibitor.hold();
        QTRY_VERIFY(inhibitor.locked());
        QCOMPARE(logind.calls, QStringList{"sleep:idle|Quillora|" + Reason + "|block"});
        QVERIFY(!hungUp(logind.readEnds.first()));
        first.reset();
        QVERIFY(inhibitor.locked());
        second.reset();
        QVERIFY(!inhibitor.locked());
        QTRY_VERIFY(hungUp(logind.readEnds.first()));
    }

    // A real job holds the lock from its start to its end.
    void aJobHoldsItWhileItRuns()
    {
        StandInLogind logind;
        QVERIFY(offerLogind(logind));
        SleepInhibitor inhibitor(bus(QStringLiteral("program")), QDBusConnection(QStringLiteral("none")), Reason);
        SetStayAwakeProvider([&inhibitor] { return inhibitor.hold(); });

        const QString source = env->path(QStringLiteral("song.wav"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(4 << 20, 'x')) == 4 << 20);
        file.close();
        FileCopier copier;
        QSignalSpy finished(&copier, &MediaJob::finished);
        QVERIFY(copier.start(source, env->path(QStringLiteral("copy.wav")), false));
        QVERIFY(finished.wait(10000));
        QVERIFY(finished.first().first().toBool());
        QVERIFY(!inhibitor.locked());
        // Asked at the start; an answer arriving after the end drops the lock at once.
        QTRY_COMPARE(logind.calls.size(), 1);
        QTRY_VERIFY(hungUp(logind.readEnds.first()));
    }

    // No logind: the desktop portal is asked, and its request closed at the end.
    void portalWithoutLogind()
    {
        StandInPortal portal;
        StandInRequest request;
        QDBusConnection service = bus(QStringLiteral("portal"));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop/request/1"), &request,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        SleepInhibitor inhibitor(bus(QStringLiteral("program")), bus(QStringLiteral("session")), Reason);

        StayAwakeToken hold = inhibitor.hold();
        QTRY_VERIFY(inhibitor.locked());
        QCOMPARE(portal.reasons, QStringList{Reason + " flags 12"});
        hold.reset();
        QTRY_COMPARE(request.closed, 1);
    }

    // Without any bus the job runs as before.
    void noBus()
    {
        SleepInhibitor inhibitor(QDBusConnection(QStringLiteral("none")), QDBusConnection(QStringLiteral("none")),
                                 Reason);
        StayAwakeToken hold = inhibitor.hold();
        QVERIFY(hold);
        QVERIFY(!inhibitor.locked());
    }
};

QTEST_GUILESS_MAIN(tst_SleepInhibitor)
#include "tst_sleepinhibitor.moc"
