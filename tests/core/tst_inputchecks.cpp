/*
 * Tests the input checks used on edit boxes: a min:sec time check, a bounded number check, and a
 * key filter that keeps forbidden characters out of names. Each check runs on a real QLineEdit
 * while LogCapture and env.boxes record the log lines and message boxes it produces. The name
 * filter is tested three ways: as a single-key mapping, as a whole-text cleaner, and installed on
 * a box, where typing, pasting and text set by the program are each checked.
 */
#include "core/inputchecks.h"
#include "logcapture.h"
#include "testenv.h"
#include "ui/core/inputboxes.h"

#include <QLineEdit>
#include <QtTest>

class tst_InputChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkMinSec_data();
    void checkMinSec();
    void checkMinSecWithoutBox();
    void checkNumberBox_data();
    void checkNumberBox();
    void checkNumberBoxWithoutBox();
    void filterNameKey_data();
    void filterNameKey();
    void sanitizeName_data();
    void sanitizeName();
    void nameKeyFilterOnTyping();
    void nameKeyFilterOnPasting();
    void nameKeyFilterKeepsProgramText();
};

namespace {
// The log lines the time check must write for an out-of-range part and for a part that is not a
// number.
const QString RangeLine = QStringLiteral("Check_MinSecTextBox: mins < 0 Or mins > 59 Or secs < 0 Or secs > 59");
const QString NumericLine = QStringLiteral("Check_MinSecTextBox: Not IsNumeric(m) Or Not IsNumeric(s)");
} // namespace

void tst_InputChecks::checkMinSec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("logLine");
    // 89:59 is accepted but 90:00 is not, so minutes stop at 89 and seconds at 59.
    QTest::newRow("largest") << "89:59" << true << "";
    QTest::newRow("zero") << "0:0" << true << "";
    QTest::newRow("90 minutes") << "90:00" << false << RangeLine;
    QTest::newRow("60 seconds") << "5:60" << false << RangeLine;
    QTest::newRow("negative minutes") << "-1:10" << false << RangeLine;
    // A minute count too large for 16 bits still gets the range log line, not the number log line.
    QTest::newRow("beyond 16 bits") << "99999:10" << false << RangeLine;
    QTest::newRow("rounded minutes") << "1.5:10" << true << "";
    QTest::newRow("empty") << "" << false << "Check_MinSecTextBox: TB.Text = vbNullString Or TB.Text = \"\"";
    // Text without a colon is refused with no log line at all.
    QTest::newRow("no colon") << "530" << false << "";
    QTest::newRow("letters") << "a:10" << false << NumericLine;
    QTest::newRow("no minutes") << ":30" << false << NumericLine;
    QTest::newRow("two colons") << "1:2:3" << false << NumericLine;
}

void tst_InputChecks::checkMinSec()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, logLine);
    TestEnvironment env;
    LogCapture log(env.path("debug.log"));
    QLineEdit box(text);
    QCOMPARE(Check_MinSecTextBox(&box), accepted);
    QCOMPARE(log.lines(), logLine.isEmpty() ? QStringList() : QStringList{logLine});
}

void tst_InputChecks::checkMinSecWithoutBox()
{
    TestEnvironment env;
    LogCapture log(env.path("debug.log"));
    // A null box is refused with its own log line.
    QVERIFY(!Check_MinSecTextBox(nullptr));
    QCOMPARE(log.lines(), QStringList{QStringLiteral("Check_MinSecTextBox: TB Is Nothing")});
}

// clang-format off
void tst_InputChecks::checkNumberBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("message");
    // An emptied box is accepted and refilled with the minimum.
    QTest::newRow("emptied, minimum 0") << "" << 0 << 100 << true << "0" << "";
    QTest::newRow("emptied, minimum 5") << "" << 5 << 100 << true << "5" << "";
    QTest::newRow("inside") << "50" << 0 << 100 << true << "50" << "";
    QTest::newRow("limits") << "100" << 100 << 100 << true << "100" << "";
    // 9.5 passes a minimum of 10 and 100.5 passes a maximum of 100, because the value is rounded
    // half to even first, while the text is left as typed.
    QTest::newRow("rounds half to even up") << "9.5" << 10 << 100 << true << "9.5" << "";
    QTest::newRow("rounds half to even down") << "100.5" << 0 << 100 << true << "100.5" << "";
    QTest::newRow("not a number") << "abc" << 0 << 100 << false << "abc" << "¡Debe indicar una cifra!";
    QTest::newRow("too low") << "5" << 10 << 100 << false << "5"
                             << "¡Cifra demasiado baja! El tamaño debe ser de 10 como mínimo.";
    QTest::newRow("too high") << "500" << 0 << 100 << false << "500"
                              << "¡Cifra demasiado alta! El tamaño máximo debe ser de 100 como mínimo.";
    // An 11-digit value is still read as a number and refused as too high, not as not a number.
    QTest::newRow("far beyond 32 bits") << "99999999999" << 0 << 100 << false << "99999999999"
                                        << "¡Cifra demasiado alta! El tamaño máximo debe ser de 100 como mínimo.";
}
// clang-format on

void tst_InputChecks::checkNumberBox()
{
    QFETCH(QString, text);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, accepted);
    QFETCH(QString, textAfter);
    QFETCH(QString, message);
    TestEnvironment env;
    QLineEdit box(text);
    box.show();
    QCOMPARE(CheckNumberBox(&box, minimum, maximum), accepted);
    QCOMPARE(box.text(), textAfter);
    if (message.isEmpty()) {
        QVERIFY(env.boxes.isEmpty());
        return;
    }
    QCOMPARE(env.boxes.size(), 1);
    QCOMPARE(env.boxes[0].text, message);
    QCOMPARE(env.boxes[0].title, QStringLiteral("Quillora de Velmont"));
    QCOMPARE(env.boxes[0].buttons, MsgButtons::Ok);
    QCOMPARE(box.selectedText(), text); // the whole text is selected for correction
}

void tst_InputChecks::checkNumberBoxWithoutBox()
{
    TestEnvironment env;
    // A null box is refused without showing any message box.
    QVERIFY(!CheckNumberBox(nullptr, 0, 10));
    QVERIFY(env.boxes.isEmpty());
}

void tst_InputChecks::filterNameKey_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    // Iterating the QByteArray covers its seven characters, not the closing zero, giving one row
    // per forbidden character, each mapped to 0.
    for (const char c : QByteArray("\"|[]*?#"))
        QTest::addRow("forbidden %c", c) << int(c) << 0;
    // An apostrophe becomes 0xB4, the acute accent the sanitizeName rows show in its place.
    QTest::newRow("apostrophe") << int('\'') << 0xB4;
    QTest::newRow("letter") << int('a') << int('a');
    QTest::newRow("n tilde") << 0xF1 << 0xF1;
    QTest::newRow("acute accent") << 0xB4 << 0xB4;
    QTest::newRow("backspace") << 8 << 8;
}

void tst_InputChecks::filterNameKey()
{
    QFETCH(int, code);
    QFETCH(int, expected);
    QCOMPARE(FilterNameKey(code), expected);
}

// clang-format off
void tst_InputChecks::sanitizeName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Forbidden characters are dropped, not replaced, while each apostrophe turns into an accent.
    QTest::newRow("quote, brackets, apostrophe") << "Rock \"n\" [Roll]'s" << "Rock n Roll´s";
    QTest::newRow("all forbidden") << "\"|[]*?#" << "";
    QTest::newRow("clean") << "Canción ñ 100%" << "Canción ñ 100%";
    QTest::newRow("two apostrophes") << "''" << "´´";
}
// clang-format on

void tst_InputChecks::sanitizeName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SanitizeName(text), expected);
}

void tst_InputChecks::nameKeyFilterOnTyping()
{
    QLineEdit box;
    InstallNameKeyFilter(&box);
    QTest::keyClicks(&box, QStringLiteral("a'b\"c#d?"));
    // The quote, hash and question mark keys are swallowed, and the cursor stays right after the
    // five kept characters.
    QCOMPARE(box.text(), QStringLiteral("a´bcd"));
    QCOMPARE(box.cursorPosition(), 5);
}

void tst_InputChecks::nameKeyFilterOnPasting()
{
    QLineEdit box(QStringLiteral("ab"));
    InstallNameKeyFilter(&box);
    box.setCursorPosition(1);
    // Inserted text is cleaned as a whole: [x]'*y enters as x´y, and the cursor lands after it at
    // 4.
    box.insert(QStringLiteral("[x]'*y")); // what paste and drop do
    QCOMPARE(box.text(), QStringLiteral("ax´yb"));
    QCOMPARE(box.cursorPosition(), 4);
}

void tst_InputChecks::nameKeyFilterKeepsProgramText()
{
    QLineEdit box;
    InstallNameKeyFilter(&box);
    box.setText(QStringLiteral("/music/Guns N' Roses"));
    // setText bypasses the filter, so a path set by the program keeps its apostrophe.
    QCOMPARE(box.text(), QStringLiteral("/music/Guns N' Roses"));
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("/x'"));
    // Only the typed characters are filtered: the slash stays and the typed apostrophe becomes an
    // accent.
    QCOMPARE(box.text(), QStringLiteral("/music/Guns N' Roses/x´"));
    // A typed apostrophe right before a kept one: the typed one is filtered.
    box.setText(QStringLiteral("'b"));
    box.home(false);
    QTest::keyClicks(&box, QStringLiteral("'"));
    QCOMPARE(box.text(), QStringLiteral("´'b"));
    QCOMPARE(box.cursorPosition(), 1);
}

QTEST_MAIN(tst_InputChecks)
#include "tst_inputchecks.moc"
