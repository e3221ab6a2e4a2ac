// The program speaks Spanish as the user meets it: Qt's own message box
// buttons and file dialog, and the dates and numbers the windows show, set up
// as the program's start sets them up (UseSpanishLanguage).
#include "../cdimages/cdtestlibrary.h"

#include "core/messagebox.h"
#include "core/settings.h"
#include "core/uilanguage.h"
#include "library/librarydates.h"
#include "library/sizetext.h"
#include "ui/cdimages/textexportmenu.h"
#include "ui/core/modalwindow.h"
#include "ui/library/browsefolderdialog.h"
#include "ui/platform/screenshots.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Checks that, once Spanish is set up, the texts the user meets are Spanish: Qt's message box
// buttons, the text export's save dialog, and the date, size and free-space texts. Each window
// test shows a real modal window and reads its labels and buttons from inside that window's event
// loop, through a zero-delay timer or a modal responder. It then saves a screenshot and closes the
// window so the call that opened it returns. buttonTexts drops mnemonic ampersands and sorts the
// texts, so the expected lists do not depend on the platform's button order.
QStringList buttonTexts(const QList<QAbstractButton *> &buttons)
{
    QStringList texts;
    for (const QAbstractButton *button : buttons)
        texts << button->text().remove(QLatin1Char('&'));
    texts.sort();
    return texts;
}

} // namespace

class tst_Spanish : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test, so each test starts in Spanish unless it switches language
    // itself.
    void initTestCase() { UseSpanishLanguage(); }

    void messageBoxButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("yes, no") << int(MsgButtons::YesNo) << false << QStringList{"No", "Sí"};
        QTest::newRow("ok, cancel") << int(MsgButtons::OkCancel) << false << QStringList{"Aceptar", "Cancelar"};
        // The expected lists are in sorted order, as buttonTexts returns them, e.g. "No" before
        // "Sí".
        QTest::newRow("in English") << int(MsgButtons::OkCancel) << true << QStringList{"Cancel", "OK"};
    }

    // A real box, answered by a click on its button; the program chosen in
    // English shows Qt's own texts, and back in Spanish the Spanish ones.
    void messageBoxButtons()
    {
        QFETCH(int, buttons);
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        UseLanguage(english ? TextLanguage::English : TextLanguage::Spanish);
        TestEnvironment env;
        // An empty responder, so the MessageBox call below shows a real box instead of being
        // answered.
        setMessageBoxResponder({});
        InstallMessageBoxes();
        QStringList shown;
        // A zero-delay timer fires only once an event loop runs, which here is the box's own modal
        // loop started by MessageBox below; by then the box is the active modal widget.
        QTimer::singleShot(0, this, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = buttonTexts(box->buttons());
            saveScreenshot(box);
            // Clicking any button closes the box, so MessageBox returns and the test goes on.
            box->buttons().constFirst()->click();
        });
        MessageBox(LoadText(4085), MsgButtons(buttons), MsgIcon::Question, LoadText(4086));
        // Spanish is restored before the compare, since a failing QCOMPARE returns at once and
        // would leave English set for the tests after it.
        UseLanguage(TextLanguage::Spanish);
        QCOMPARE(shown, texts);
    }

    // The text export's save dialog: its labels and buttons.
    void textExportDialog()
    {
        CDTestLibrary lib;
        settings().dataPath = lib.env.path("data");
        // The data path points into the test environment; QVERIFY stops the test if the folder
        // cannot be made.
        QVERIFY(QDir().mkpath(settings().dataPath));
        lib.showImage(lib.addImage(QStringLiteral("Fiesta")));
        QString lookIn, accept, cancel;
        // Each modal window comes here; windows other than a QFileDialog get 0 and are left alone.
        setModalResponder([&](QWidget *window) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (!dialog)
                return 0;
            // The dialog is shown before it is searched, and its children are found by the object
            // names of Qt's own widget-based file dialog.
            dialog->show();
            lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
            auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            // The accept button is taken as Save when the box has one, otherwise as its first
            // button.
            accept = box->button(QDialogButtonBox::Save) ? box->button(QDialogButtonBox::Save)->text()
                                                         : box->buttons().constFirst()->text();
            cancel = box->button(QDialogButtonBox::Cancel)->text();
            saveScreenshot(dialog);
            dialog->reject();
            return int(QDialog::Rejected);
        });
        mnuText2Datei_Click();
        // The responder is cleared so later modal windows are not caught by this one.
        setModalResponder({});
        // The look-in label is only required to be non-empty and not the English "Look..." text;
        // its exact Spanish wording is not pinned down.
        QVERIFY2(!lookIn.isEmpty() && !lookIn.startsWith(QLatin1String("Look")), qPrintable(lookIn));
        QCOMPARE(accept.remove(QLatin1Char('&')), QStringLiteral("Guardar"));
        QCOMPARE(cancel.remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    }

    void datesAndNumbers()
    {
        // 13 December 2026 comes out day first, with a two-digit year: 13/12/26.
        QCOMPARE(ShortDateText(QDate(2026, 12, 13)), QStringLiteral("13/12/26"));
        // 3×1048576 + 512×1024 bytes is 3.5 megabytes, written with a decimal comma and three
        // decimals: "3,500".
        QCOMPARE(MegabytesText(3 * 1024 * 1024 + 512 * 1024), QStringLiteral("3,500"));
        // The folder window's free space: Spanish groups (76.813), never 76,813.
        TestEnvironment env;
        frmDurchsuchen window;
        // Setting the folder text is enough for Label1 to show the free space, since the label is
        // read straight after.
        window.Text1->setText(QDir::tempPath());
        const QString label = window.Label1->text();
        // Only digits and dots may come before " MB"; a comma used for grouping would fail the
        // match.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\D*[0-9.]+ MB$")).match(label).hasMatch(), qPrintable(label));
    }
};

QTEST_MAIN(tst_Spanish)
#include "tst_spanish.moc"
