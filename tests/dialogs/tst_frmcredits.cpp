/*
 * Tests the credits window frmCredits: its title, fixed 320 by 240 client area and pixel ratio,
 * that a key or mouse click closes it, that ShowAboutWindow shows it through the modal path, and
 * that its accessible version line is Spanish. init and cleanup give each test a fresh
 * TestEnvironment. clientAreaAtScale reruns this same test binary as a child process limited to
 * clientArea, once per scale factor, on the offscreen platform.
 */
#include "core/appstate.h"
#include "core/texts.h"
#include "testenv.h"
#include "ui/core/modalwindow.h"
#include "ui/dialogs/aboutwindow.h"

#include <QProcess>
#include <QtTest>

#include <memory>

class tst_frmCredits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }
    void clientArea();
    void clientAreaAtScale_data();
    void clientAreaAtScale();
    void closesOnInput_data();
    void closesOnInput();
    void showAboutWindowIsModal();
    void versionInSpanish();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// Checked in this process at whatever scale it runs.
void tst_frmCredits::clientArea()
{
    frmCredits window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), LoadText(4107));
    QCOMPARE(window.size(), QSize(320, 240));
    QCOMPARE(window.contentsRect().size(), QSize(320, 240));
    // Without QT_SCALE_FACTOR the expected ratio is 1.0; in the child started with "1.25" it is
    // 1.25, so one check serves both rows.
    const qreal scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(window.devicePixelRatioF(), scale);
    const QImage picture = window.grab().toImage();
    // The grab is in device pixels: at 1.25 the 320 by 240 window gives a 400 by 300 image, while
    // the widget size above stays 320 by 240.
    QCOMPARE(picture.size(), QSize(qRound(320 * scale), qRound(240 * scale)));
    QVERIFY(!window.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
}

// The scale factor is read when the application starts: each runs in a
// process of its own.
void tst_frmCredits::clientAreaAtScale_data()
{
    QTest::addColumn<QString>("factor");
    QTest::newRow("1") << "1";
    QTest::newRow("1.25") << "1.25";
}

void tst_frmCredits::clientAreaAtScale()
{
    QFETCH(QString, factor);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", factor);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    // Giving the test function name as the only argument makes the child run just clientArea; if
    // it fails, its output becomes the failure message below.
    child.start(QCoreApplication::applicationFilePath(), {"clientArea"});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
}

void tst_frmCredits::closesOnInput_data()
{
    QTest::addColumn<int>("input");
    // Rows 0 and 1 check that both a non-letter key and a letter close it; rows 2 and 3 click
    // inside the window with each button.
    QTest::newRow("key") << 0;
    QTest::newRow("letter") << 1;
    QTest::newRow("left button") << 2;
    QTest::newRow("right button") << 3;
}

void tst_frmCredits::closesOnInput()
{
    QFETCH(int, input);
    frmCredits window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    switch (input) {
    case 0:
        QTest::keyClick(&window, Qt::Key_Space);
        break;
    case 1:
        QTest::keyClick(&window, Qt::Key_Q);
        break;
    case 2:
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 100));
        break;
    default:
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(10, 10));
        break;
    }
    QVERIFY(!window.isVisible());
}

void tst_frmCredits::showAboutWindowIsModal()
{
    QString shown;
    setModalResponder([&shown](QWidget *window) {
        shown = window->objectName();
        QTest::keyClick(window, Qt::Key_Escape);
        // The window is closed with Escape before returning, so the responder reports 0 unless
        // Escape left it visible.
        return window->isVisible() ? 1 : 0;
    });
    ShowAboutWindow();
    QCOMPARE(shown, QString("frmCredits"));
}

QTEST_MAIN(tst_frmCredits)
// The picture's version line, which screen readers get too, is Spanish.
void tst_frmCredits::versionInSpanish()
{
    // The version is set before the window is built because the check reads the description right
    // after construction, without showing it.
    appState().CurrentVersion = QStringLiteral("1.0.0");
    frmCredits window;
    QVERIFY(window.accessibleDescription().contains(QStringLiteral("Versión 1.0.0")));
    QVERIFY(!window.accessibleDescription().contains(QStringLiteral("Version")));
}

#include "tst_frmcredits.moc"
