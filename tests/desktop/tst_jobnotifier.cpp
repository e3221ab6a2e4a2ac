// How a long job ended reaches the desktop as a notification, asked of a
// stand-in notification service on a private bus this test starts, exactly
// as the program asks the real one, and only while the user is elsewhere.
#include "burnfixtures.h"
#include "logcapture.h"
#include "privatebus.h"
#include "scanfixtures.h"
#include "testenv.h"

#include "core/appstate.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "ui/burning/burnprogresswindow.h"
#include "ui/desktop/jobnotifier.h"
#include "ui/library/scanprogress.h"

#include <QDBusConnection>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

// org.freedesktop.Notifications as a desktop offers it.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString app, icon, summary, body;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Shown> shown;
public Q_SLOTS:
    uint Notify(const QString &app, uint, const QString &icon, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int timeout)
    {
        shown.append({app, icon, summary, body, hints, timeout});
        return uint(shown.size());
    }
};

class tst_JobNotifier : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<PrivateBus> privateBus;
    std::unique_ptr<StandInNotifications> desktop;
    std::unique_ptr<JobNotifier> notifier;
    bool userAway = true; // the jobs' windows come to the front here; the user may still be elsewhere

    QDBusConnection bus(const QString &name) { return QDBusConnection::connectToBus(privateBus->address(), name); }
    // What the desktop has shown so far: a last notification of the test's
    // own arrives after every one the program sent before it.
    QStringList summariesShown()
    {
        userAway = true;
        notifier->jobEnded(JobNotifier::Outcome::Done, QStringLiteral("marca"), QString());
        if (!QTest::qWaitFor([this] { return !desktop->shown.isEmpty() && desktop->shown.last().summary == "marca"; }))
            return {QStringLiteral("the stand-in service never answered")};
        QStringList summaries;
        for (const StandInNotifications::Shown &shown : std::as_const(desktop->shown))
            summaries << shown.summary;
        summaries.removeLast();
        return summaries;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon starts the private bus (Debian package dbus-daemon)");
        QVERIFY(burnfixtures::startEngines());
    }

    void init()
    {
        env = std::make_unique<TestEnvironment>();
        privateBus = std::make_unique<PrivateBus>();
        QVERIFY(privateBus->start(env->path(QStringLiteral("bus"))));
        desktop = std::make_unique<StandInNotifications>();
        QDBusConnection service = bus(QStringLiteral("desktop"));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), desktop.get(),
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
        userAway = true;
        notifier = std::make_unique<JobNotifier>(bus(QStringLiteral("program")), [this] { return userAway; });
        SetJobNotifier(notifier.get());
    }

    void cleanup()
    {
        SetJobNotifier(nullptr);
        notifier.reset();
        for (const char *name : {"desktop", "program"})
            QDBusConnection::disconnectFromBus(QLatin1String(name));
        desktop.reset();
        privateBus.reset();
        env.reset();
    }

    // The user is elsewhere when no window of the program is active.
    void awayWhenNoWindowOfOursIsActive()
    {
        JobNotifier program(QDBusConnection(QStringLiteral("none")));
        QWidget window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!program.jobEnded(JobNotifier::Outcome::Done, "En primer plano", QString()));
        window.hide();
        QTRY_VERIFY(!QApplication::activeWindow());
        QVERIFY(program.jobEnded(JobNotifier::Outcome::Done, "Fuera", QString()));
    }

    // Told as the desktop wants it while the user is elsewhere, and not while
    // the user is at the program.
    void toldAsTheDesktopWantsIt()
    {
        userAway = false;
        QVERIFY(!notifier->jobEnded(JobNotifier::Outcome::Done, "En primer plano", QString()));
        userAway = true;
        QVERIFY(notifier->jobEnded(JobNotifier::Outcome::Failed, "Resumen", "Detalle"));
        QTRY_COMPARE(desktop->shown.size(), 1);
        const StandInNotifications::Shown &shown = desktop->shown.first();
        QCOMPARE(shown.app, LoadText(5350));
        QCOMPARE(shown.icon, QStringLiteral("quillora"));
        QCOMPARE(shown.summary, QStringLiteral("Resumen"));
        QCOMPARE(shown.body, QStringLiteral("Detalle"));
        QCOMPARE(shown.hints.value("desktop-entry").toString(), QStringLiteral("com.velmont.Quillora"));
        QCOMPARE(shown.hints.value("category").toString(), QStringLiteral("transfer.error"));
        QCOMPARE(shown.timeout, -1);
    }

    // A real burn to the disc image recorder, written or cancelled, is told once.
    void aBurnIsToldOnce_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("summary");
        QTest::newRow("written") << false << 6011;
        QTest::newRow("cancelled") << true << 8161;
    }
    void aBurnIsToldOnce()
    {
        QFETCH(bool, cancel);
        QFETCH(int, summary);
        burnfixtures::burnToImages(env->path("data"), env->path("tmp"));
        const QString mp3 = QStringLiteral(QUILLORA_FIXTURES) + "/cbr128.mp3";
        runBurnJob({{mp3, "Uno", "", 2000, false}}, "Mi disco", nullptr, 0, [this, cancel](BurnJob *job) {
            ShowBurnJob(job);
            if (!cancel)
                return;
            // While the track is converted, the user clicks Cancel and confirms.
            connect(job, &MediaJob::infoMessage, this, [this, clicked = false](const QString &line) mutable {
                if (line.startsWith(LoadText(4019)) && !std::exchange(clicked, true))
                    QMetaObject::invokeMethod(
                        this, [] { QTest::mouseClick(BurningForm()->CancelButton, Qt::LeftButton); },
                        Qt::QueuedConnection);
            });
        });
        QVERIFY(burnfixtures::waitForBurnJobs());
        QCOMPARE(summariesShown(), QStringList{LoadText(qint16(summary))});
        QCOMPARE(desktop->shown.first().body, QStringLiteral("Mi disco"));
    }

    // A scan of a music folder says what it added.
    void aScanIsTold()
    {
        QVERIFY(OpenHitDatabase());
        const QString music = env->path("music");
        QVERIFY(QDir().mkpath(music));
        QVERIFY(scanfixtures::makeWav(music + "/a.wav", 200000));
        QVERIFY(scanfixtures::makeWav(music + "/b.wav", 200000));
        QWidget window;
        ScanProgress progress(&window);
        bool done = false;
        progress.begin();
        progress.scan(music, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        progress.finish();
        CloseHitDatabase();
        QCOMPARE(summariesShown(), QStringList{LoadText(8062)});
        QVERIFY2(desktop->shown.first().body.endsWith(" 2"), qPrintable(desktop->shown.first().body));
    }

    // No notification service: the job is not held up, one log line says so.
    void noServiceIsOneLogLine()
    {
        LogCapture log(env->path("debug.log"));
        JobNotifier alone(QDBusConnection(QStringLiteral("none")), [] { return true; });
        alone.jobEnded(JobNotifier::Outcome::Done, "Uno", QString());
        alone.jobEnded(JobNotifier::Outcome::Done, "Dos", QString());
        QCOMPARE(log.lines().filter("no desktop notifications").size(), 1);
    }
};

QTEST_MAIN(tst_JobNotifier)
#include "tst_jobnotifier.moc"
