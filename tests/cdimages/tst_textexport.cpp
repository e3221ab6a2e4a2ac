/*
 * Tests the CD image text export: the stored-date parser, the builder of the track list lines, and
 * the two menu handlers that put those lines on the clipboard or into a file. init gives each test
 * a fresh CDTestLibrary whose data folder lies in its own environment. A test builds an image with
 * tracks, shows it, then calls mnuText2Clip_Click or mnuText2Datei_Click. answerDialog must be
 * called before a handler that opens the save dialog, because it installs the responder that
 * records the dialog's settings and accepts or cancels it. Message boxes are answered from
 * env.answers and recorded in env.boxes, which the tests inspect afterwards.
 */
#include "cdimages/textexport.h"
#include "cdtestlibrary.h"
#include "core/settings.h"
#include "logcapture.h"
#include "ui/cdimages/textexportmenu.h"
#include "ui/core/modalwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

namespace {
// Returns an empty array when the file can't be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the open succeeds and the number of bytes written equals the size given.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class tst_TextExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void storedDate_data();
    void storedDate();
    void lines_data();
    void lines();
    void noImageSelectedDoesNothing();
    void clipboardAndFileAgree();
    void dialogOffersExportInDataFolder();
    void cancelLogs();
    void existingFile_data();
    void existingFile();
    void unwritableFolderKeepsOldFile();
    void unusableFolderReportsFailure();

private:
    // Answers the save dialog with a file name (empty: Cancel).
    void answerDialog(const QString &fileName);

    // Built in init and dropped in cleanup, so images, files and recorded message boxes don't
    // carry over from one test to the next.
    std::unique_ptr<CDTestLibrary> m_lib;
    // Written only by the responder in answerDialog, so they keep their earlier values whenever no
    // file dialog opens.
    QString m_dialogTitle, m_dialogFolder, m_dialogFilter, m_dialogName, m_dialogSuffix;
    QStringList m_dialogFilters;
    // Inverse of the dialog's DontConfirmOverwrite option; existingFile shows that the replace
    // question comes from the program's own message box instead.
    bool m_confirmsOverwrite = true;
};

void tst_TextExport::init()
{
    m_lib = std::make_unique<CDTestLibrary>();
    // The folder must exist before the save dialog is opened in it and before tests write files
    // into it.
    settings().dataPath = m_lib->env.path("data");
    QVERIFY(QDir().mkpath(settings().dataPath));
}

void tst_TextExport::cleanup()
{
    m_lib.reset();
}

void tst_TextExport::answerDialog(const QString &fileName)
{
    // The responder is handed each modal window; any window that isn't a QFileDialog gets 0 and is
    // left untouched.
    setModalResponder([this, fileName](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        if (!dialog)
            return 0;
        m_dialogTitle = dialog->windowTitle();
        m_dialogFolder = dialog->directory().absolutePath();
        m_dialogFilters = dialog->nameFilters();
        m_dialogFilter = dialog->selectedNameFilter();
        m_dialogSuffix = dialog->defaultSuffix();
        m_confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // Reads the proposed name from the dialog's own line edit, found by its object name,
        // because QFileDialog has no getter for the typed name.
        m_dialogName = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        // An empty name stands for the Cancel button.
        if (fileName.isEmpty()) {
            dialog->reject();
            return int(QDialog::Rejected);
        }
        dialog->selectFile(fileName);
        static_cast<QDialog *>(dialog)->accept(); // runs the file dialog's own accept
        return int(QDialog::Accepted);
    });
}

// clang-format off
void tst_TextExport::storedDate_data()
{
    // Stored dates put the day first: "25/12/2023" can only parse that way, since 25 is no month.
    // A date without a time becomes midnight, and empty or non-date text gives an invalid
    // QDateTime.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << "03/02/2024" << "03.02.2024 00:00";
    QTest::newRow("date and time") << "03/02/2024 14:05:09" << "03.02.2024 14:05";
    QTest::newRow("day above twelve") << "25/12/2023" << "25.12.2023 00:00";
    QTest::newRow("none") << "" << "";
    QTest::newRow("no date") << "soon" << "";
}
// clang-format on

void tst_TextExport::storedDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const QDateTime moment = ExportDateFromText(stored);
    // An invalid result maps to an empty string so the "none" and "no date" rows compare against
    // "".
    QCOMPARE(moment.isValid() ? moment.toString("dd.MM.yyyy hh:mm") : QString(), shown);
}

void tst_TextExport::lines_data()
{
    QTest::addColumn<int>("tracks");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("expected");
    // The header is always four lines: title, total length, "Grabado el" with the formatted date
    // appended without a space, and an empty line. After that comes one tab-separated line per
    // track.
    QTest::newRow("no tracks, undated") << 0 << QString()
                                        << QStringList{"Título del CD: Fiesta", "Duración total de lectura: 00:00",
                                                       "Grabado el", ""};
    QTest::newRow("dated") << 0 << "03/02/2024"
                           << QStringList{"Título del CD: Fiesta", "Duración total de lectura: 00:00",
                                          "Grabado el03.02.2024 00:00", ""};
    QStringList ten{"Título del CD: Fiesta", "Duración total de lectura: 10:00", "Grabado el", ""};
    // Each file that lines() adds lasts 60000 ms, so ten tracks show 01:00 each and 10:00 in
    // total.
    for (int i = 1; i <= 10; ++i)
        ten << QString("%1\t01:00\t[Artista]: \"Song %1\"").arg(i);
    QTest::newRow("ten tracks") << 10 << QString() << ten;
}

void tst_TextExport::lines()
{
    QFETCH(int, tracks);
    QFETCH(QString, date);
    QFETCH(QStringList, expected);
    const qint32 cd = m_lib->addImage("Fiesta");
    for (int i = 1; i <= tracks; ++i)
        m_lib->addTrack(cd, m_lib->addFile(QString("Song %1").arg(i), 60000), i);
    if (!date.isEmpty())
        CDTestLibrary::exec(QString("UPDATE CDProf SET \"Date\"='%1'").arg(date));
    // The image number is passed directly, without showing the image in the main window.
    QCOMPARE(CDTrackListLines(cd), expected);
}

void tst_TextExport::noImageSelectedDoesNothing()
{
    // Setting a known text first proves that the clipboard handler left it untouched.
    QApplication::clipboard()->setText("before");
    // Both 0 and a number with no image behind it give no lines.
    QVERIFY(CDTrackListLines(0).isEmpty());
    QVERIFY(CDTrackListLines(999).isEmpty());
    // Index -1 clears the combo's selection, so no image is current.
    m_lib->main->cmbCDs->setCurrentIndex(-1);
    mnuText2Clip_Click();
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
    answerDialog("never");
    mnuText2Datei_Click();
    QVERIFY(m_dialogTitle.isEmpty());
}

void tst_TextExport::clipboardAndFileAgree()
{
    const qint32 cd = m_lib->addImage("Mezcla");
    // 61500 ms is shown as 01:02 for the track, while the total of 61500 + 125000 = 186500 ms is
    // shown as 03:06.
    const qint32 plain = m_lib->addFile("Uno", 61500);
    // The tab and the CR and LF in this title each become a space in the output, so
    // "Dos\tcon\r\nsaltos" becomes "Dos con  saltos".
    const qint32 bare = m_lib->addFile("Dos\tcon\r\nsaltos", 125000);
    // With Interpret NULL, the "[Artista]: " prefix is left out, as the second expected track line
    // shows.
    CDTestLibrary::exec(QString("UPDATE Files SET Interpret=NULL WHERE Nr=%1").arg(bare));
    m_lib->addTrack(cd, plain, 1);
    m_lib->addTrack(cd, bare, 2);
    m_lib->showImage(cd);

    mnuText2Clip_Click();
    const QString clip = QApplication::clipboard()->text();
    QCOMPARE(clip,
             QString("Título del CD: Mezcla\r\nDuración total de lectura: 03:06\r\nGrabado el\r\n\r\n"
                     "1\t01:02\t[Artista]: \"Uno\"\r\n2\t02:05\t\"Dos con  saltos\"\r\n"));

    const QString path = m_lib->env.path("data/mezcla.txt");
    answerDialog(path);
    mnuText2Datei_Click();
    // The file holds the clipboard text as UTF-8, followed by three more CRLF pairs.
    QCOMPARE(readFile(path), clip.toUtf8() + "\r\n\r\n\r\n");
    // The path is new, so no replace question or failure box may appear.
    QVERIFY(m_lib->env.boxes.isEmpty());
}

void tst_TextExport::dialogOffersExportInDataFolder()
{
    const qint32 cd = m_lib->addImage("Fiesta");
    m_lib->showImage(cd);
    // Cancelling writes nothing; only the settings the dialog was opened with are checked.
    answerDialog(QString());
    mnuText2Datei_Click();
    QCOMPARE(m_dialogTitle, QString("Exportar el texto"));
    QCOMPARE(m_dialogFolder, settings().dataPath);
    QCOMPARE(m_dialogFilters, QStringList({"Todos los archivos (*.*)", "Archivos de texto (*.txt)"}));
    QCOMPARE(m_dialogFilter, QString("Archivos de texto (*.txt)"));
    QCOMPARE(m_dialogName, QString("Export"));
    QCOMPARE(m_dialogSuffix, QString("txt"));
    QVERIFY(!m_confirmsOverwrite);
}

void tst_TextExport::cancelLogs()
{
    const qint32 cd = m_lib->addImage("Fiesta");
    m_lib->showImage(cd);
    LogCapture log(m_lib->env.path("home/debug.log"));
    answerDialog(QString());
    mnuText2Datei_Click();
    // Cancelling writes this line to the debug log and leaves the data folder without files.
    QVERIFY(log.lines().contains("Benutzer hat Schaltfläche \"Abbrechen\" gewählt"));
    QCOMPARE(QDir(settings().dataPath).entryList(QDir::Files), QStringList());
}

void tst_TextExport::existingFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    // MsgAnswer values travel as int through the data column and are converted back when queued.
    QTest::newRow("No keeps it") << int(MsgAnswer::No) << false;
    QTest::newRow("Yes replaces it") << int(MsgAnswer::Yes) << true;
}

void tst_TextExport::existingFile()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const qint32 cd = m_lib->addImage("Fiesta");
    m_lib->showImage(cd);
    const QString path = m_lib->env.path("data/Export.txt");
    QVERIFY(writeFile(path, "old contents"));
    // The queued answer is what the replace question returns.
    m_lib->env.answers.enqueue(MsgAnswer(answer));
    answerDialog(path);
    mnuText2Datei_Click();
    // Exactly one box must appear, the replace question, in both rows.
    QCOMPARE(m_lib->env.boxes.size(), 1);
    QCOMPARE(m_lib->env.boxes[0].text, QString("¿Reemplazar el archivo existente?"));
    QCOMPARE(m_lib->env.boxes[0].title, QString("Este archivo ya existe"));
    QCOMPARE(readFile(path) == "old contents", !replaced);
    if (replaced)
        QVERIFY(readFile(path).startsWith("Título del CD: Fiesta\r\n"));
}

void tst_TextExport::unwritableFolderKeepsOldFile()
{
    const qint32 cd = m_lib->addImage("Fiesta");
    m_lib->showImage(cd);
    const QString folder = m_lib->env.path("data/locked");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Export.txt";
    QVERIFY(writeFile(path, "old contents"));
    // Leaving the owner only read and execute rights on the folder makes replacing Export.txt fail
    // while the old file stays readable.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // An account that may write regardless of folder rights would replace the file, so the test
    // skips in that case.
    if (QFileInfo(folder).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    LogCapture log(m_lib->env.path("home/debug.log"));
    answerDialog(path);
    mnuText2Datei_Click();
    // Write rights are restored before checking, so the file can be read and the environment can
    // delete the folder later.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(readFile(path), QByteArray("old contents"));
    QVERIFY(log.lines().contains("Error in mnuText2Datei"));
    QCOMPARE(m_lib->env.boxes.size(), 2); // the replace question, then the failure
    QVERIFY(m_lib->env.boxes[1].text.startsWith("Imposible crear el archivo"));
}

void tst_TextExport::unusableFolderReportsFailure()
{
    const qint32 cd = m_lib->addImage("Fiesta");
    m_lib->showImage(cd);
    // A plain file stands where the path expects a folder, so no file can be created beneath it.
    const QString notAFolder = m_lib->env.path("data/plain");
    QVERIFY(writeFile(notAFolder, "a file"));
    // WriteExportFile itself reports the failure, before the menu handler is involved.
    QVERIFY(!WriteExportFile(notAFolder + "/Export.txt", "text"));
    LogCapture log(m_lib->env.path("home/debug.log"));
    answerDialog(notAFolder + "/Export.txt");
    mnuText2Datei_Click();
    QVERIFY(log.lines().contains("Error in mnuText2Datei"));
    // Nothing exists at the chosen path, so the replace question isn't asked and the failure box
    // is the only one.
    QCOMPARE(m_lib->env.boxes.size(), 1);
    QVERIFY(m_lib->env.boxes[0].text.startsWith("Imposible crear el archivo"));
    // The file in the folder's place must keep its contents.
    QCOMPARE(readFile(notAFolder), QByteArray("a file"));
}

QTEST_MAIN(tst_TextExport)
#include "tst_textexport.moc"
