/*
 * Tests how MessageBox picks an answer: a responder set with setMessageBoxResponder answers first,
 * a presenter answers when no responder is set, and with neither the text is logged and a fixed
 * default answer is returned.
 */
#include "core/messagebox.h"

#include "logcapture.h"
#include "testenv.h"

#include <QtTest>

// A message with no window to show it and no responder to answer it (a
// library job run without windows) goes to the log and changes nothing.
class tst_MessageBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unansweredMessageIsLoggedAndChangesNothing_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        // With nobody to answer, a box with only Ok gives Ok; other button sets give their
        // refusing choice, No or Cancel.
        QTest::newRow("ok") << int(MsgButtons::Ok) << int(MsgAnswer::Ok);
        QTest::newRow("yes, no") << int(MsgButtons::YesNo) << int(MsgAnswer::No);
        QTest::newRow("ok, cancel") << int(MsgButtons::OkCancel) << int(MsgAnswer::Cancel);
        QTest::newRow("yes, no, cancel") << int(MsgButtons::YesNoCancel) << int(MsgAnswer::Cancel);
        QTest::newRow("retry, cancel") << int(MsgButtons::RetryCancel) << int(MsgAnswer::Cancel);
    }

    void unansweredMessageIsLoggedAndChangesNothing()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        TestEnvironment env;
        // An empty function clears the responder.
        setMessageBoxResponder({});
        LogCapture log(env.home() + "/debug.log");
        QCOMPARE(int(MessageBox(QStringLiteral("¿Seguro?"), MsgButtons(buttons))), answer);
        QVERIFY(log.lines().contains(QStringLiteral("message without a window: ¿Seguro?")));
    }

    // A presenter answers when no responder is set; a responder comes first.
    void responderBeforePresenter()
    {
        TestEnvironment env;
        QStringList asked;
        setMessageBoxPresenter([&asked](const MessageBoxCall &call) {
            asked << QStringLiteral("presenter: ") + call.title;
            return MsgAnswer::Yes;
        });
        // Cleared so the presenter is the one asked.
        setMessageBoxResponder({});
        QCOMPARE(MessageBox(QStringLiteral("a"), MsgButtons::YesNo), MsgAnswer::Yes);
        setMessageBoxResponder([&asked](const MessageBoxCall &) {
            asked << QStringLiteral("responder");
            return MsgAnswer::No;
        });
        QCOMPARE(MessageBox(QStringLiteral("b"), MsgButtons::YesNo), MsgAnswer::No);
        // The presenter's lambda captures the local list by reference, so it is cleared before
        // that list goes out of scope.
        setMessageBoxPresenter({});
        // The presenter got the default title, and it was not asked for b.
        QCOMPARE(asked, (QStringList{QStringLiteral("presenter: Quillora de Velmont"), QStringLiteral("responder")}));
    }
};

QTEST_GUILESS_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
