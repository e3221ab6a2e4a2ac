/*
 * Tests ShowInput by replacing the modal loop with a responder: runShowInput installs a callback
 * that receives the frmInput window, shows it, lets the test type or click, and returns the
 * dialog's result as the modal result. Each test makes its own TestEnvironment and checks the
 * returned text together with appState().CancelFlag, which cancelling sets and a confirmed entry
 * clears. Further cases cover when OK is enabled, how Return behaves, the maximum length and the
 * dialog's width.
 */
#include "core/appstate.h"
#include "testenv.h"
#include "ui/core/inputdialog.h"
#include "ui/core/modalwindow.h"
#include "ui/core/windowroutines.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

class tst_ShowInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogIsFilledIn();
    void okReturnsSanitisedText();
    void cancelReturnsDefault_data();
    void cancelReturnsDefault();
    void okAfterCancelledDialog();
    void okNeedsText();
    void enterActsAsOkOnlyWhenEnabled();
    void maximumLength_data();
    void maximumLength();
    void wideEnoughForTitleAndAddress();
};

namespace {
// Runs ShowInput with the dialog handed to `act` instead of the user.
QString runShowInput(const std::function<void(frmInput *)> &act, const QString &defaultText = QString(),
                     int maxLength = 0)
{
    // act is captured by reference; the responder runs inside ShowInput, before runShowInput
    // returns, so the reference is still valid.
    setModalResponder([&act](QWidget *window) {
        auto *dialog = qobject_cast<frmInput *>(window);
        // Any other modal window is answered with -1.
        if (!dialog)
            return -1;
        dialog->show(); // key handling and closing work on a shown dialog
        act(dialog);
        // Accepted or Rejected as left by act becomes the result ShowInput sees.
        return dialog->result();
    });
    // Prompt and title are fixed here so dialogIsFilledIn can compare them.
    return ShowInput(QStringLiteral("Nombre:"), QStringLiteral("Nueva categoría"), defaultText, maxLength);
}
} // namespace

void tst_ShowInput::dialogIsFilledIn()
{
    TestEnvironment env;
    runShowInput(
        [](frmInput *dialog) {
            QCOMPARE(dialog->lblPrompt->text(), QStringLiteral("Nombre:"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Nueva categoría"));
            QCOMPARE(dialog->cmdOK->text(), QStringLiteral("Aceptar"));
            QCOMPARE(dialog->cmdCancel->text(), QStringLiteral("Cancelar"));
            QCOMPARE(dialog->txtInput->text(), QStringLiteral("Pop"));
            // The default text starts fully selected, so typing replaces it.
            QCOMPARE(dialog->txtInput->selectedText(), QStringLiteral("Pop"));
            QVERIFY(dialog->cmdOK->isEnabled());
            dialog->cmdCancel->click();
        },
        QStringLiteral("Pop"));
}

void tst_ShowInput::okReturnsSanitisedText()
{
    TestEnvironment env;
    // Setting the flag first shows that OK clears it rather than just leaving it alone.
    appState().CancelFlag = true; // left over from an earlier operation
    const QString result = runShowInput(
        [](frmInput *dialog) {
            dialog->txtInput->clear();
            QTest::keyClicks(dialog->txtInput, QStringLiteral("Rock'n [Roll]"));
            dialog->cmdOK->click();
        },
        QStringLiteral("Pop"));
    // Sanitising turns the apostrophe into an acute accent and drops the brackets: "Rock'n [Roll]"
    // becomes "Rock´n Roll".
    QCOMPARE(result, QStringLiteral("Rock´n Roll"));
    QVERIFY(!appState().CancelFlag);
}

void tst_ShowInput::cancelReturnsDefault_data()
{
    // how picks the way of cancelling: 0 the button, 1 Escape in the box, 2 Escape on the dialog,
    // anything else closing the window.
    QTest::addColumn<int>("how");
    QTest::newRow("cancel button") << 0;
    QTest::newRow("escape in box") << 1;
    QTest::newRow("escape on dialog") << 2;
    QTest::newRow("window closed") << 3;
}

void tst_ShowInput::cancelReturnsDefault()
{
    QFETCH(int, how);
    TestEnvironment env;
    const QString result = runShowInput(
        [how](frmInput *dialog) {
            QTest::keyClicks(dialog->txtInput, QStringLiteral("typed"));
            switch (how) {
            case 0:
                dialog->cmdCancel->click();
                break;
            case 1:
                QTest::keyClick(dialog->txtInput, Qt::Key_Escape);
                break;
            case 2:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            default:
                dialog->close();
                break;
            }
        },
        QStringLiteral("Pop"));
    // Every way of cancelling returns the default, never the typed text, and sets the flag.
    QCOMPARE(result, QStringLiteral("Pop"));
    QVERIFY(appState().CancelFlag);
}

void tst_ShowInput::okAfterCancelledDialog()
{
    TestEnvironment env;
    runShowInput([](frmInput *dialog) { dialog->cmdCancel->click(); });
    QVERIFY(appState().CancelFlag);
    // A later confirmed dialog must clear the flag left by the cancelled one.
    const QString result = runShowInput([](frmInput *dialog) {
        QTest::keyClicks(dialog->txtInput, QStringLiteral("Jazz"));
        dialog->cmdOK->click();
    });
    QCOMPARE(result, QStringLiteral("Jazz"));
    QVERIFY(!appState().CancelFlag);
}

void tst_ShowInput::okNeedsText()
{
    TestEnvironment env;
    runShowInput([](frmInput *dialog) {
        QVERIFY(!dialog->cmdOK->isEnabled());
        QTest::keyClicks(dialog->txtInput, QStringLiteral("x"));
        QVERIFY(dialog->cmdOK->isEnabled());
        QTest::keyClick(dialog->txtInput, Qt::Key_Backspace);
        QVERIFY(!dialog->cmdOK->isEnabled());
        // Only forbidden characters typed: still nothing to confirm.
        QTest::keyClicks(dialog->txtInput, QStringLiteral("[]#"));
        QVERIFY(!dialog->cmdOK->isEnabled());
        dialog->cmdCancel->click();
    });
}

void tst_ShowInput::enterActsAsOkOnlyWhenEnabled()
{
    TestEnvironment env;
    const QString result = runShowInput([](frmInput *dialog) {
        // Return on an empty box neither accepts nor cancels the dialog.
        QTest::keyClick(dialog->txtInput, Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!appState().CancelFlag); // nothing happened
        QTest::keyClicks(dialog->txtInput, QStringLiteral("Blues"));
        QTest::keyClick(dialog->txtInput, Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    });
    QCOMPARE(result, QStringLiteral("Blues"));
}

void tst_ShowInput::maximumLength_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("expected");
    // Zero or a negative length falls back to 255.
    QTest::newRow("none") << 0 << 255;
    QTest::newRow("negative") << -3 << 255;
    QTest::newRow("given") << 10 << 10;
}

void tst_ShowInput::maximumLength()
{
    QFETCH(int, given);
    QFETCH(int, expected);
    TestEnvironment env;
    int seen = 0;
    runShowInput(
        [&seen](frmInput *dialog) {
            seen = dialog->txtInput->maxLength();
            dialog->cmdCancel->click();
        },
        QString(), given);
    QCOMPARE(seen, expected);
}

// The frame's title is not cut, and an address fits the box.
void tst_ShowInput::wideEnoughForTitleAndAddress()
{
    TestEnvironment env;
    runShowInput(
        [](frmInput *dialog) {
            const QFontMetrics metrics(dialog->font());
            // The width must exceed the title's text width by at least 120 pixels; on failure the
            // actual width is printed.
            QVERIFY2(dialog->width() >= metrics.horizontalAdvance(dialog->windowTitle()) + 120,
                     qPrintable(QString::number(dialog->width())));
            QVERIFY2(dialog->txtInput->width()
                         >= metrics.horizontalAdvance(QStringLiteral("http://www.example.org/musica/")),
                     qPrintable(QString::number(dialog->txtInput->width())));
            dialog->cmdCancel->click();
        },
        QString(), 255);
}

// Unlike the other tests this one runs with a full application, since the dialog is a widget that
// is shown.
QTEST_MAIN(tst_ShowInput)
#include "tst_showinput.moc"
