/*
 * Checks that HelpFilePath lies in Qt's resource system, where paths start with ":/", and that the
 * file there has the expected name and is not empty. It also checks that ShowHelpWindow opens it
 * as a top-level QTextBrowser whose plain text holds rendered phrases and no raw tags. The window
 * is found by its object name among the top-level widgets, and cleanup deletes it before the next
 * test.
 */
#include "core/texts.h"
#include "testenv.h"
#include "ui/mainwindow/helpwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

// F1 shows the compiled-in help page, so an installed program needs no file
// beside it.
class tst_HelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // Deleting the help window before the environment is reset keeps the next data row's
        // lookup from finding a window left over from this one. delete on null does nothing.
        delete helpWindow();
        m_env.reset();
    }
    void pageIsCompiledInUnderItsName();
    void pageShowsAsFormattedText_data();
    void pageShowsAsFormattedText();
    void escapeCloses();

private:
    static QTextBrowser *helpWindow()
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            // qobject_cast yields null if a window of that name is not a QTextBrowser, and the
            // callers' QVERIFY then fails.
            if (window->objectName() == QLatin1String("frmHelp"))
                return qobject_cast<QTextBrowser *>(window);
        }
        return nullptr;
    }

    std::unique_ptr<TestEnvironment> m_env;
};

void tst_HelpWindow::pageIsCompiledInUnderItsName()
{
    const QString path = HelpFilePath();
    QVERIFY(path.startsWith(QLatin1String(":/")));
    QCOMPARE(QFileInfo(path).fileName(), LoadText(7003));
    QVERIFY(QFileInfo(path).size() > 0);
}

void tst_HelpWindow::pageShowsAsFormattedText_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::newRow("title") << "Quillora";
    QTest::newRow("library") << "Melodarium";
    QTest::newRow("image recorder") << "CUE/BIN";
    // Each word becomes a row named after itself.
    for (const char *word : {"debug", "test", "cdlog", "noburner", "wizard", "bs N", "pp N"})
        QTest::newRow(word) << QString::fromLatin1(word);
}

void tst_HelpWindow::pageShowsAsFormattedText()
{
    QFETCH(QString, phrase);
    ShowHelpWindow(nullptr, HelpFilePath());
    QTextBrowser *window = helpWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    const QString text = window->toPlainText();
    QVERIFY2(text.contains(phrase), qPrintable(phrase));
    // A literal tag in the plain text would mean the page was shown as source instead of being
    // rendered as HTML.
    QVERIFY(!text.contains(QLatin1String("<h1>")));
}

void tst_HelpWindow::escapeCloses()
{
    ShowHelpWindow(nullptr, HelpFilePath());
    // QPointer turns null if Escape destroys the window, so the check below accepts a window that
    // was either hidden or deleted.
    QPointer<QTextBrowser> window = helpWindow();
    QVERIFY(window && window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window || !window->isVisible());
}

QTEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"
