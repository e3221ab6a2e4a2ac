#include "platform/settingsstore.h"
#include "testenv.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The log's texts without their time stamps.
QStringList logTexts(const QString &path)
{
    QStringList texts;
    const QStringList lines = readAll(path).split("\r\n", Qt::SkipEmptyParts);
    for (const QString &line : lines)
        texts << line.mid(line.indexOf(": ") + 2);
    return texts;
}

QJsonObject storedValues()
{
    return QJsonDocument::fromJson(readAll(SettingsStoreFile()).toUtf8())
        .object()["keys"]
        .toObject()["Software\\Velmont\\Quillora"]
        .toObject()["values"]
        .toObject();
}
} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartSecondCopyAndShutDown()
    {
        TestEnvironment env;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QString log = env.path("home/debug.log");

        QProcess first;
        first.start(QUILLORA_BINARY, {"debug"});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(storedValues().contains("version"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(logTexts(log).contains("program flow"), 10000);

        const QString logBefore = readAll(log);
        QProcess second;
        second.start(QUILLORA_BINARY, {"debug"});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(logTexts(log).contains("activated by a second copy"), 10000);
        QVERIFY(readAll(log).startsWith(logBefore)); // the second copy never reopened the log

        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);

        const QJsonObject values = storedValues();
        QCOMPARE(values.size(), 12);
        const QStringList numbers{"BrennerIndex", "TreiberIndex", "BurnSpeed", "PreConvertAll", "StartWiz",
                                  "UpdateWiz", "minWav", "minMP3", "chkdDrive"};
        for (auto it = values.begin(); it != values.end(); ++it)
            QCOMPARE(it.value().toObject()["type"].toString(),
                     numbers.contains(it.key()) ? QStringLiteral("REG_DWORD") : QStringLiteral("REG_SZ"));
        QCOMPARE(values["version"].toObject()["data"].toString(), QStringLiteral(QUILLORA_VERSION_STRING));
        QCOMPARE(values["dataPath"].toObject()["data"].toString(), env.home());
        QVERIFY(QFileInfo(env.path("tmp/MP3-Downloads")).isDir());

        const QStringList texts = logTexts(log);
        const QStringList expectedOrder{"quillora debug started... ",
                                        "show splash screen",
                                        "Version " QUILLORA_VERSION_STRING,
                                        "initialize data",
                                        "------------------ WriteSettings --------------------",
                                        "open database",
                                        "program flow",
                                        "activated by a second copy",
                                        "------------------ WriteSettings --------------------"};
        int at = -1;
        for (const QString &expected : expectedOrder) {
            const int found = texts.indexOf(expected, at + 1);
            QVERIFY2(found > at, qPrintable("missing or out of order: " + expected));
            at = found;
        }
        QVERIFY(texts[1].startsWith("Date = "));
        QVERIFY(texts[2].startsWith("Year = "));
        QVERIFY(!texts.contains("------------------ ReadSettings ---------------------"));
    }

    void secondStartReadsTheSettings()
    {
        TestEnvironment env;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (int run = 0; run < 2; ++run) {
            QFile::remove(env.path("home/debug.log"));
            QProcess program;
            program.start(QUILLORA_BINARY, {"debug", "bs", "4"});
            QVERIFY(program.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(logTexts(env.path("home/debug.log")).contains("program flow"), 60000);
            if (run == 0)
                QTRY_VERIFY_WITH_TIMEOUT(storedValues().contains("version"), 10000);
            ::kill(pid_t(program.processId()), SIGTERM);
            QVERIFY(program.waitForFinished(30000));
        }
        const QStringList texts = logTexts(env.path("home/debug.log"));
        QVERIFY(texts.contains("------------------ ReadSettings ---------------------"));
        QVERIFY(texts.contains("parseBurnSpeed = 4") == false); // parsed before the log opens
        QCOMPARE(storedValues()["BurnSpeed"].toObject()["data"].toInt(), 4);
    }
};

QTEST_GUILESS_MAIN(StartUpTest)
#include "tst_startup.moc"
