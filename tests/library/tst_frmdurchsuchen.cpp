/*
 * Drives frmDurchsuchen, the folder-choosing dialog, without a user. Each test sets BrowsePath,
 * builds the dialog, types into Text1 or clicks a button, then checks the labels, BrowsePath,
 * CancelFlag and the message boxes recorded by the TestEnvironment. Answers to questions must be
 * queued in m_env->answers before the click that raises them. CancelFlag is set in init so each
 * test can see the dialog clear it on opening and set it again on cancel.
 */
#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/texts.h"
#include "testenv.h"
#include "ui/library/browsefolderdialog.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

class tst_frmDurchsuchen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }
    void opensOnStartFolder();
    void missingStartFolderOpensHome();
    void freeSpaceLabel();
    void okOnExistingFolder();
    void createFolderQuestion_data();
    void createFolderQuestion();
    void createFolderFailsKeepsDialogOpen();
    void cancelRestoresStartFolder();
    void escapeCancels();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void tst_frmDurchsuchen::init()
{
    m_env = std::make_unique<TestEnvironment>();
    appState().CancelFlag = true; // cleared by the dialog when it opens
}

void tst_frmDurchsuchen::opensOnStartFolder()
{
    const QString folder = m_env->path("music");
    QVERIFY(QDir().mkpath(folder));
    // BrowsePath returns a reference, so this assignment sets the folder the dialog starts from.
    BrowsePath() = folder;
    frmDurchsuchen dialog;
    QCOMPARE(dialog.windowTitle(), QString("Recorrer"));
    QCOMPARE(dialog.OKButton->text(), QString("Aceptar"));
    QCOMPARE(dialog.CancelButton->text(), QString("Cancelar"));
    QCOMPARE(dialog.Text1->text(), folder);
    QCOMPARE(dialog.Text1->maxLength(), 259);
    QCOMPARE(dialog.dirPath(), folder);
    QVERIFY(dialog.Drive1->currentIndex() >= 0);
    QVERIFY(!appState().CancelFlag);
}

void tst_frmDurchsuchen::missingStartFolderOpensHome()
{
    BrowsePath() = m_env->path("no/such/folder");
    frmDurchsuchen dialog;
    // A start folder that does not exist falls back to the home folder.
    QCOMPARE(dialog.Text1->text(), QDir::homePath());
    QCOMPARE(dialog.dirPath(), QDir::homePath());
    QVERIFY(!appState().CancelFlag);
}

void tst_frmDurchsuchen::freeSpaceLabel()
{
    BrowsePath() = m_env->root();
    frmDurchsuchen dialog;
    QLocale locale;
    // DefaultNumberOptions lets the parse below accept any group separators the label contains.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    const quint64 megabytes = FreeDiskSpace(m_env->root()) / 1024 / 1024;
    // Free space may change a little between the two readings.
    const QString text = dialog.Label1->text();
    QVERIFY2(text.startsWith("Espacio de disco disponible: ") && text.endsWith(" MB"), qPrintable(text));
    // 29 is the length of "Espacio de disco disponible: " and 3 is the length of " MB", so this
    // leaves only the number.
    const QString number = text.mid(29, text.size() - 29 - 3);
    bool ok = false;
    const quint64 shown = locale.toULongLong(number, &ok);
    QVERIFY2(ok, qPrintable(number));
    // Allows 16 MB either way between the dialog's reading and this one.
    QVERIFY(shown + 16 >= megabytes && shown <= megabytes + 16);
}

void tst_frmDurchsuchen::okOnExistingFolder()
{
    BrowsePath() = m_env->root();
    frmDurchsuchen dialog;
    const QString chosen = m_env->path("home");
    dialog.Text1->setText(chosen);
    dialog.OKButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(BrowsePath(), chosen);
    // An existing folder is accepted without any message box.
    QVERIFY(m_env->boxes.isEmpty());
}

void tst_frmDurchsuchen::createFolderQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("created");
    QTest::newRow("ok creates") << int(MsgAnswer::Ok) << true;
    QTest::newRow("cancel returns it uncreated") << int(MsgAnswer::Cancel) << false;
}

void tst_frmDurchsuchen::createFolderQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, created);
    BrowsePath() = m_env->root();
    frmDurchsuchen dialog;
    const QString folder = m_env->path("new folder");
    dialog.Text1->setText(folder);
    // Queued before the click, since the question is asked during it.
    m_env->answers.enqueue(MsgAnswer(answer));
    dialog.OKButton->click();
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes[0].text, "¿Crear'" + folder + "' directorio?");
    QCOMPARE(m_env->boxes[0].title, QString("¡Este directorio no existe!"));
    QCOMPARE(m_env->boxes[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(QFileInfo(folder).isDir(), created);
    // Even when the answer is Cancel and no folder is made, BrowsePath takes the typed path and
    // the dialog is accepted.
    QCOMPARE(BrowsePath(), folder);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_frmDurchsuchen::createFolderFailsKeepsDialogOpen()
{
    BrowsePath() = m_env->root();
    frmDurchsuchen dialog;
    dialog.show();
    const QString folder = m_env->path("missing/parent/child");
    dialog.Text1->setText(folder);
    dialog.OKButton->click();
    QCOMPARE(m_env->boxes.size(), 2); // the question, then MakeDir's own message
    // The second box comes from MakeDir and starts with text 5336.
    QVERIFY(m_env->boxes[1].text.startsWith(LoadText(5336)));
    QVERIFY(dialog.isVisible());
    // BrowsePath keeps its start value when the folder cannot be made.
    QCOMPARE(BrowsePath(), m_env->root());
}

void tst_frmDurchsuchen::cancelRestoresStartFolder()
{
    BrowsePath() = m_env->root();
    frmDurchsuchen dialog;
    dialog.Text1->setText(m_env->path("home"));
    dialog.CancelButton->click();
    // The typed path is dropped and the start folder comes back.
    QCOMPARE(BrowsePath(), m_env->root());
    QVERIFY(appState().CancelFlag);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_frmDurchsuchen::escapeCancels()
{
    BrowsePath() = m_env->path("no/such");
    frmDurchsuchen dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape restores the path as it was set, not the home folder the dialog fell back to.
    QCOMPARE(BrowsePath(), m_env->path("no/such"));
    QVERIFY(appState().CancelFlag);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_frmDurchsuchen)
#include "tst_frmdurchsuchen.moc"
