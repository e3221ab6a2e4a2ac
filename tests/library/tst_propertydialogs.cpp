/*
 * Checks the property dialogs for files, links and categories against a hit database opened fresh
 * for each test inside a TestEnvironment. Rows are seeded through the Fixture helpers, then a
 * dialog is constructed from a HitSound entry, a link name or a category tree node. Its labels,
 * lists and the values written back on OK are compared with expected text. Category dialogs need a
 * tree filled by LoadCategoryTree first, because they are built from the node FindNode returns.
 * The icon picker is answered by a modal responder that selects a file or cancels, and
 * PropertyDateText is checked on its own with data rows.
 */
#include "categoryfixture.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "testenv.h"
#include "ui/core/itemkeys.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorypropertiesdialog.h"
#include "ui/library/categorytree.h"
#include "ui/library/filepropertiesdialog.h"
#include "ui/library/libraryviews.h"
#include "ui/library/linkpropertiesdialog.h"
#include "ui/platform/screenshots.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <sndfile.h>

#include <memory>
#include <sys/stat.h>

class tst_PropertyDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fileShowsFactsAndImages();
    void filePerformerEdit();
    void fileShowsItsTags();
    void fileRowGoneChangesNothing();
    void linkShowsFacts();
    void dateText_data();
    void dateText();
    void categoryCountsAndSizes();
    void categoryOkKeepsIcon();
    void categoryStandardEmptiesIcon();
    void cancelledPictureDialogKeepsIcon();
    void pictureChoice_data();
    void pictureChoice();
    void pictureFilters();

private:
    // A file list entry as the main window holds it.
    static HitSoundPtr fileEntry(const QString &title, const QString &path, const QString &performer);
    // Answers the picture dialog: an empty path cancels it.
    void answerPictureDialog(const QString &path);
    // Text of one column for every top-level row, in row order.
    static QStringList listTexts(const QTreeWidget *list, int column);

    // Created in init and reset in cleanup only after the database is closed, the reverse of the
    // order they were opened in.
    std::unique_ptr<TestEnvironment> m_env;
};

void tst_PropertyDialogs::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
}

void tst_PropertyDialogs::cleanup()
{
    CloseHitDatabase();
    m_env.reset();
}

// Builds the shared HitSound entry a file dialog takes. filePerformerEdit and
// fileRowGoneChangesNothing read the same pointer afterwards to see whether OK changed it.
HitSoundPtr tst_PropertyDialogs::fileEntry(const QString &title, const QString &path, const QString &performer)
{
    auto sound = std::make_shared<HitSound>();
    sound->setTitle(title);
    sound->setPath(path);
    sound->setInterpret(performer);
    return sound;
}

// Installs a responder that accepts a QFileDialog with path selected. Any other window, or an
// empty path, is rejected.
void tst_PropertyDialogs::answerPictureDialog(const QString &path)
{
    setModalResponder([path](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        if (!dialog || path.isEmpty())
            return int(QDialog::Rejected);
        dialog->selectFile(path);
        return int(QDialog::Accepted);
    });
}

QStringList tst_PropertyDialogs::listTexts(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

void tst_PropertyDialogs::fileShowsFactsAndImages()
{
    const qint32 rock = Fixture::addCategory("Rock", 0);
    // Length 185000 is shown as 03:05, that is 185 seconds as mm:ss. Size 3*1048576/2 bytes is
    // shown as 1.500, that is 1.5 megabytes with three decimals.
    const qint32 file = Fixture::addFile({"Tema", "/m/tema.mp3", rock, true, 185000, 3 * 1048576 / 2, "Grupo"});
    const qint32 open = Fixture::addImage("Abierto");
    const qint32 burned = Fixture::addImage("Grabado", true);
    // The file is on one track of the open image and on two tracks of the burned one. The list
    // shows the category first, then one row per track, with the image icon set by burned state.
    Fixture::addTrack(open, file, 1);
    Fixture::addTrack(burned, file, 1);
    Fixture::addTrack(burned, file, 2);
    frmPropFile dialog(fileEntry("Tema", "/m/tema.mp3", "Grupo"));
    QCOMPARE(dialog.windowTitle(), LoadText(4096) + "Tema");
    QCOMPARE(dialog.SSTab1->tabText(0), LoadText(5052));
    QCOMPARE(dialog.Label1->text(), QString("Tema"));
    QCOMPARE(dialog.Label1->font().bold(), true);
    QCOMPARE(dialog.Label3->text(), QString("03:05"));
    QCOMPARE(dialog.Label5->text(), QString("1.500"));
    QCOMPARE(dialog.Label7->text(), QString("/m/tema.mp3"));
    QCOMPARE(dialog.txtInterpret->text(), QString("Grupo"));
    QCOMPARE(dialog.lblTags->text(), LoadText(8138));
    QCOMPARE(listTexts(dialog.lstFiles, 0), (QStringList{"Rock", "Abierto", "Grabado", "Grabado"}));
    QCOMPARE(listTexts(dialog.lstFiles, 1),
             (QStringList{LoadText(4100), LoadText(4106), LoadText(4106), LoadText(4106)}));
    QCOMPARE(ItemImage(dialog.lstFiles->topLevelItem(1)), QString("cd"));
    QCOMPARE(ItemImage(dialog.lstFiles->topLevelItem(2)), QString("cd-gebrannt"));
}

void tst_PropertyDialogs::filePerformerEdit()
{
    const qint32 file = Fixture::addFile({"Tema", "/m/tema.mp3", 1, true, 1000, 10, "Viejo"});
    const HitSoundPtr row = fileEntry("Tema", "/m/tema.mp3", "Viejo");
    frmPropFile dialog(row);
    dialog.txtInterpret->clear();
    // The field turns the apostrophe into U+00B4 and drops the asterisk as it is typed. OK then
    // writes that same text to the Files row and to the passed entry.
    QTest::keyClicks(dialog.txtInterpret, "Guns N' Roses*");
    const QString stored = QString("Guns N") + QChar(0xB4) + " Roses";
    QCOMPARE(dialog.txtInterpret->text(), stored);
    dialog.OKButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Fixture::value("SELECT Interpret FROM Files WHERE Nr=?", {file}).toString(), stored);
    QCOMPARE(row->Interpret(), stored);
}

// The window lists what the file's tags say, whatever the library row holds.
void tst_PropertyDialogs::fileShowsItsTags()
{
    const QString path = m_env->path("tagged.flac");
    // Writes a real 100-sample mono FLAC with artist and title tags through libsndfile, while the
    // library row says Grupo. The tag label must show the file's own tags, and the performer field
    // the row's value.
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    QVERIFY(file);
    sf_set_string(file, SF_STR_ARTIST, "Intérprete");
    sf_set_string(file, SF_STR_TITLE, "Canción");
    const short silence[100] = {};
    sf_write_short(file, silence, 100);
    sf_close(file);
    Fixture::addFile({"Otro", path, 1, true, 1000, 10, "Grupo"});
    frmPropFile dialog(fileEntry("Otro", path, "Grupo"));
    dialog.show();
    saveScreenshot(&dialog, "tags");
    const QStringList lines = dialog.lblTags->text().split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("ARTIST: Intérprete")), qPrintable(dialog.lblTags->text()));
    QVERIFY(lines.contains(QStringLiteral("TITLE: Canción")));
    QCOMPARE(dialog.txtInterpret->text(), QString("Grupo"));
}

void tst_PropertyDialogs::fileRowGoneChangesNothing()
{
    const qint32 file = Fixture::addFile({"Tema", "/m/tema.mp3", 1, true, 1000, 10, "Viejo"});
    const HitSoundPtr row = fileEntry("Tema", "/m/tema.mp3", "Viejo");
    frmPropFile dialog(row);
    // The row is deleted while the dialog is open, so OK must leave the passed entry's performer
    // as it was.
    Fixture::run("DELETE FROM Files WHERE Nr=?", {file});
    dialog.txtInterpret->setText("Nuevo");
    dialog.OKButton->click();
    QCOMPARE(row->Interpret(), QString("Viejo"));

    // A row that is gone when the dialog opens leaves the fields empty.
    frmPropFile empty(row);
    QCOMPARE(empty.Label1->text(), QString());
    QCOMPARE(empty.lstFiles->topLevelItemCount(), 0);
}

void tst_PropertyDialogs::linkShowsFacts()
{
    const qint32 news = Fixture::addCategory("Noticias", 0);
    // Two links share the name Diario. The dialog shows the one added first: its address, its date
    // converted as in PropertyDateText, and its category with kind text 4100.
    Fixture::addLink("Diario", "http://example.org/a", news, "05/03/2024");
    Fixture::addLink("Diario", "http://example.org/second", 1, "06/03/2024");
    frmPropLink dialog("Diario");
    QCOMPARE(dialog.windowTitle(), LoadText(4096) + "Diario");
    QCOMPARE(dialog.Label1->text(), QString("Diario"));
    QCOMPARE(dialog.Label3->text(), QString("http://example.org/a"));
    QCOMPARE(dialog.Label5->text(), QString("05.mar.2024 00:00"));
    QCOMPARE(listTexts(dialog.lstFiles, 0), QStringList{"Noticias"});
    QCOMPARE(listTexts(dialog.lstFiles, 1), QStringList{LoadText(4100)});
}

// clang-format off
void tst_PropertyDialogs::dateText_data()
{
    // Stored text is day/month/year with an optional time. Shown text is
    // day.month-abbreviation.year hours:minutes, with 00:00 when no time is stored, and anything
    // that is not a date gives an empty string.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day first") << "01/12/2023" << "01.dic.2023 00:00";
    QTest::newRow("january") << "31/01/2024" << "31.ene.2024 00:00";
    QTest::newRow("with time") << "15/08/2024 09:05:00" << "15.ago.2024 09:05";
    QTest::newRow("no date") << "ayer" << "";
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void tst_PropertyDialogs::dateText()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(PropertyDateText(stored), shown);
}

void tst_PropertyDialogs::categoryCountsAndSizes()
{
    // Rock holds two subcategories, three files and one link, so the count label reads 5.
    const qint32 rock = Fixture::addCategory("Rock", 0, "");
    Fixture::addCategory("Duro", rock);
    Fixture::addCategory("Suave", rock);
    // Sizes near the 32-bit limit: the sum needs 64 bits.
    const qint32 big = 2147483000;
    Fixture::addFile({"A", "/m/a.mp3", rock, true, 1000, big});
    Fixture::addFile({"B", "/m/b.wav", rock, false, 1000, big});
    Fixture::addFile({"C", "/m/c.mp3", rock, true, 1000, big});
    Fixture::addLink("Enlace", "http://example.org", rock, "01/01/2024");
    QTreeWidget tree;
    LoadCategoryTree(&tree, 0);
    frmPropKat dialog(FindNode(&tree, CategoryNodeKey(rock)));
    QCOMPARE(dialog.windowTitle(), LoadText(4096) + "Rock");
    QCOMPARE(dialog.Label5->text(), QString("5"));
    // The expected value uses 3.0 * big so the product is computed in double. 3 × 2147483000 /
    // 1048576 gives about 6143.998.
    QCOMPARE(dialog.Label3->text(), QString::number(3.0 * big / 1048576.0, 'f', 3));
    // The only seeded date, the link's, is shown in the date label.
    QCOMPARE(dialog.Label7->text(), QString("01.ene.2024 00:00"));
    // Subcategories come before files, and files keep the order added. Column 1 holds kind text
    // 4100 for categories, and 4101 or 4102 for files according to the flag passed fourth.
    QCOMPARE(listTexts(dialog.lstFiles, 0), (QStringList{"Duro", "Suave", "A", "B", "C"}));
    QCOMPARE(listTexts(dialog.lstFiles, 1),
             (QStringList{LoadText(4100), LoadText(4100), LoadText(4101), LoadText(4102), LoadText(4101)}));
    // Each file row shows its own size in megabytes: 2147483000 / 1048576 gives 2047.999.
    QCOMPARE(dialog.lstFiles->topLevelItem(2)->text(2), QString::number(big / 1048576.0, 'f', 3));
    QVERIFY(!dialog.Image1->pixmap().isNull());
}

void tst_PropertyDialogs::categoryOkKeepsIcon()
{
    const QString picture = m_env->path("pic.png");
    QImage(8, 8, QImage::Format_RGB32).save(picture, "PNG");
    const qint32 rock = Fixture::addCategory("Rock", 0, picture);
    QTreeWidget tree;
    LoadCategoryTree(&tree, 0);
    frmPropKat dialog(FindNode(&tree, CategoryNodeKey(rock)));
    // Pressing OK without touching the icon writes the loaded picture path back unchanged.
    QCOMPARE(dialog.IconChoice, picture);
    dialog.OKButton->click();
    QCOMPARE(Fixture::value("SELECT Icon FROM Kategories WHERE Nr=?", {rock}).toString(), picture);
}

void tst_PropertyDialogs::categoryStandardEmptiesIcon()
{
    const qint32 rock = Fixture::addCategory("Rock", 0, "/gone/pic.png");
    QTreeWidget tree;
    LoadCategoryTree(&tree, 0);
    frmPropKat dialog(FindNode(&tree, CategoryNodeKey(rock)));
    // cmdStandard clears the choice even though the stored path does not exist, and OK then stores
    // an empty icon.
    dialog.cmdStandard->click();
    QCOMPARE(dialog.IconChoice, QString());
    dialog.OKButton->click();
    QCOMPARE(Fixture::value("SELECT Icon FROM Kategories WHERE Nr=?", {rock}).toString(), QString());
}

void tst_PropertyDialogs::cancelledPictureDialogKeepsIcon()
{
    const qint32 rock = Fixture::addCategory("Rock", 0, "/keep/pic.bmp");
    QTreeWidget tree;
    LoadCategoryTree(&tree, 0);
    frmPropKat dialog(FindNode(&tree, CategoryNodeKey(rock)));
    // A cancelled picture dialog leaves both the choice and the stored icon as they were.
    answerPictureDialog(QString());
    dialog.cmdIcon->click();
    QCOMPARE(dialog.IconChoice, QString("/keep/pic.bmp"));
    dialog.OKButton->click();
    QCOMPARE(Fixture::value("SELECT Icon FROM Kategories WHERE Nr=?", {rock}).toString(), QString("/keep/pic.bmp"));
}

void tst_PropertyDialogs::pictureChoice_data()
{
    // Each kind puts something at path that the picker must take or refuse. Only picture content
    // is taken, whatever its extension; a text file, a FIFO, a folder, a path over 255 characters
    // and a 64 MiB file are all refused.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("taken");
    QTest::newRow("png content named bmp") << "picture" << true;
    QTest::newRow("text named jpg") << "text" << false;
    QTest::newRow("fifo named bmp") << "fifo" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("path over 255") << "long" << false;
    QTest::newRow("huge file") << "huge" << false;
}

void tst_PropertyDialogs::pictureChoice()
{
    QFETCH(QString, kind);
    QFETCH(bool, taken);
    QString path;
    if (kind == "picture") {
        path = m_env->path("p.bmp");
        QImage(4, 4, QImage::Format_RGB32).save(path, "PNG");
    } else if (kind == "text") {
        path = m_env->path("p.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture\n");
    } else if (kind == "fifo") {
        path = m_env->path("p.bmp");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        path = m_env->path("p.ico");
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "long") {
        QString folder = m_env->path("");
        // Adds 27-character segments until the folder is at least 250 characters long, so with
        // /p.bmp the full path exceeds 255.
        while (folder.size() < 250)
            folder += "/abcdefghijklmnopqrstuvwxyz";
        QVERIFY(QDir().mkpath(folder));
        path = folder + "/p.bmp";
        QImage(4, 4, QImage::Format_RGB32).save(path, "PNG");
    } else {
        path = m_env->path("huge.bmp");
        QImage(4, 4, QImage::Format_RGB32).save(path, "PNG");
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        // Padding the PNG to 64 MiB keeps its valid header, so only the size can cause the
        // refusal.
        QVERIFY(file.resize(64LL * 1024 * 1024));
    }
    const qint32 rock = Fixture::addCategory("Rock", 0, "/keep/pic.bmp");
    QTreeWidget tree;
    LoadCategoryTree(&tree, 0);
    frmPropKat dialog(FindNode(&tree, CategoryNodeKey(rock)));
    // The pixmap cache key shows whether the preview was replaced. It must change only when the
    // choice is taken.
    const qint64 before = dialog.Image1->pixmap().cacheKey();
    answerPictureDialog(path);
    dialog.cmdIcon->click();
    QCOMPARE(dialog.IconChoice, taken ? path : QString("/keep/pic.bmp"));
    QCOMPARE(dialog.Image1->pixmap().cacheKey() != before, taken);
    dialog.OKButton->click();
    QCOMPARE(Fixture::value("SELECT Icon FROM Kategories WHERE Nr=?", {rock}).toString(),
             taken ? path : QString("/keep/pic.bmp"));
}

void tst_PropertyDialogs::pictureFilters()
{
    // Each extension is written with both letter cases, such as [bB][mM][pP], so the file dialog
    // also lists upper-case names.
    QCOMPARE(
        frmPropKat::PictureFilters(),
        (QStringList{"Archivos Bitmaps (*.[bB][mM][pP])", "Archivos JPG (*.[jJ][pP][gG])", "Iconos (*.[iI][cC][oO])"}));
}

// Generates main, which runs each private slot in declaration order with init and cleanup around
// each one.
QTEST_MAIN(tst_PropertyDialogs)
#include "tst_propertydialogs.moc"
