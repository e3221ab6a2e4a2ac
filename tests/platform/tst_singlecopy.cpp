#include "platform/singlecopy.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Two copies in one process: the first listens, the second hands it files
// and the request to come to the front.
class tst_SingleCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_home.isValid());
        qputenv("QUILLORA_HOME", m_home.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_home.path().toUtf8());
    }

    void secondCopyHandsOverItsFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("names with spaces, accents and a newline")
            << QStringList{"/música/Canción del mar.mp3", "/a b/línea\nnueva.wav", "/x/100% #1?.flac"};
    }
    void secondCopyHandsOverItsFiles()
    {
        QFETCH(QStringList, files);
        SingleCopyGuard first;
        QVERIFY(first.claim());
        QSignalSpy opened(&first, &SingleCopyGuard::openRequested);
        QSignalSpy raised(&first, &SingleCopyGuard::activationRequested);

        SingleCopyGuard second;
        QVERIFY(!second.claim(SingleCopyGuard::WhenTaken::AskToRaise, files));
        QVERIFY(raised.wait(5000));
        QCOMPARE(opened.size(), files.isEmpty() ? 0 : 1);
        if (!files.isEmpty())
            QCOMPARE(opened.first().first().toStringList(), files);
    }

    // Opening the files may show a message box: its event loop sees the
    // other copy hang up, and the copy reading the request must not trip.
    void aModalLoopWhileOpening()
    {
        SingleCopyGuard first;
        QVERIFY(first.claim());
        QSignalSpy raised(&first, &SingleCopyGuard::activationRequested);
        connect(&first, &SingleCopyGuard::openRequested, this, [] {
            QEventLoop modal;
            QTimer::singleShot(300, &modal, &QEventLoop::quit);
            modal.exec(QEventLoop::AllEvents);
        });
        SingleCopyGuard second;
        QVERIFY(!second.claim(SingleCopyGuard::WhenTaken::AskToRaise, {"/a.mp3", "/b.mp3"}));
        QVERIFY(raised.wait(5000));
    }

    void commandLineLeavesTheFirstAlone()
    {
        SingleCopyGuard first;
        QVERIFY(first.claim());
        QSignalSpy raised(&first, &SingleCopyGuard::activationRequested);
        SingleCopyGuard commandLine;
        QVERIFY(!commandLine.claim(SingleCopyGuard::WhenTaken::LeaveAlone, {"/a.mp3"}));
        QVERIFY(!raised.wait(300));
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(tst_SingleCopy)
#include "tst_singlecopy.moc"
