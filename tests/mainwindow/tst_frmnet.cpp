/*
 * Runs the frmNet dialog under Qt Test with a fresh TestEnvironment that init creates before each
 * test and cleanup destroys after it. ShowFrmNet opens its windows modally, so most tests first
 * install a modal responder. The responder gets each window as it is shown, clicks a button, and
 * returns an int as that window's result. The tests check the dialog's texts, frame, size and
 * default button. They also check that OK is followed by frmUpdate, that Cancel and Escape end
 * with Rejected, and that an update scan picks up a file in the download folder.
 */
#include "core/settings.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/hitdatabase.h"
#include "platform/places.h"
#include "testenv.h"
#include "ui/core/modalwindow.h"
#include "ui/library/placelist.h"
#include "ui/library/scanwindow.h"
#include "ui/mainwindow/scanoffer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

class tst_frmNet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }
    void loads();
    void okRunsUpdateThenCloses();
    void updateTakesInTheDownloads();
    void cancelCloses();
    void escapeCancels();

private:
    // Created by init before every test function and reset by cleanup after it, so no environment
    // outlives the test that made it.
    std::unique_ptr<TestEnvironment> m_env;
};

void tst_frmNet::loads()
{
    // Built directly rather than through ShowFrmNet, so no modal responder is needed to read its
    // widgets.
    frmNet dialog;
    QCOMPARE(dialog.windowTitle(), LoadText(5024));
    QCOMPARE(dialog.Label1->text(), LoadText(5025));
    QCOMPARE(dialog.OKButton->text(), LoadText(5026));
    QCOMPARE(dialog.CancelButton->text(), LoadText(5027));
    QVERIFY(dialog.OKButton->isDefault());
    // The frame offers neither a close box nor a minimise box.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    // Integer division gives 6030 / 15 = 402 by 2385 / 15 = 159 pixels.
    QCOMPARE(dialog.size(), QSize(6030 / 15, 2385 / 15));
}

// OK shows the update window modally; once it closes the dialog ends.
void tst_frmNet::okRunsUpdateThenCloses()
{
    QStringList shown;
    // Windows reach the responder in the order they are shown. The frmNet branch clicks OK and
    // hands back its result, and any other window, here frmUpdate, returns 0 at once.
    setModalResponder([&shown](QWidget *window) {
        shown << window->objectName();
        if (auto *net = qobject_cast<frmNet *>(window)) {
            net->OKButton->click();
            return net->result();
        }
        return 0;
    });
    ShowFrmNet();
    // Both names in this order show that frmUpdate follows frmNet. The extra parentheses keep the
    // brace list's comma from splitting the macro arguments.
    QCOMPARE(shown, (QStringList{"frmNet", "frmUpdate"}));
}

// The follow-up scan looks at the desktop's download folder, where the
// browser saved the file.
void tst_frmNet::updateTakesInTheDownloads()
{
    // The scan writes into the hit database, so it is opened first and closed at the end.
    QVERIFY(OpenHitDatabase());
    settings().chkdDrive = 500; // nothing else checked
    const QString song = DownloadFolder() + "/song.mp3";
    // mkpath creates the download folder if needed, and the 4096 bytes of 'x' give the scan a
    // non-empty song.mp3 to find.
    QVERIFY(QDir().mkpath(DownloadFolder()));
    QFile file(song);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    QStringList checked;
    setModalResponder([&checked](QWidget *window) {
        if (auto *net = qobject_cast<frmNet *>(window)) {
            net->OKButton->click();
            return net->result();
        }
        auto *update = qobject_cast<frmUpdate *>(window);
        // Read before the update is clicked, so this holds the places checked when the window
        // opens.
        checked = CheckedPlaces(update->lstDrives);
        update->cmdUpdate->click();
        // The scan runs while events are processed. qWaitFor polls until scanning() turns false,
        // and on timeout -1 is returned as the result instead of clicking further.
        if (!QTest::qWaitFor([update] { return !update->scanning(); }))
            return -1;
        return update->result();
    });
    ShowFrmNet();
    // Only the download folder is checked, and the file in it ends up in the library.
    QCOMPARE(checked, QStringList{DownloadFolder()});
    QVERIFY(IsInLibrary(song));
    CloseHitDatabase();
}

void tst_frmNet::cancelCloses()
{
    QStringList shown;
    int result = -1;
    // Every window is treated as frmNet here, and the one-name list below confirms that nothing
    // opened after Cancel.
    setModalResponder([&](QWidget *window) {
        shown << window->objectName();
        auto *net = qobject_cast<frmNet *>(window);
        net->CancelButton->click();
        result = net->result();
        return result;
    });
    ShowFrmNet();
    QCOMPARE(shown, QStringList{"frmNet"});
    QCOMPARE(result, int(QDialog::Rejected));
}

void tst_frmNet::escapeCancels()
{
    frmNet dialog;
    dialog.show();
    // The key click is sent only once the window is exposed, so it reaches the dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(tst_frmNet)
#include "tst_frmnet.moc"
