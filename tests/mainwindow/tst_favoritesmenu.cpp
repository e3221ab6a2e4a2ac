/*
 * Tests for the favourites menu: toggling a link in and out of the Favoriten table with
 * mnuLink2Fav_Click, the captions of entries listed after "Eliminar", deleting everything after a
 * confirmation, and opening a favourite. init opens a fresh database and window, swaps the URL
 * opener for a lambda that records URLs in m_opened, and loads the still-empty favourites. cleanup
 * removes that lambda before closing the window, database and environment. The anonymous-namespace
 * helpers write links and count favourite rows straight through SQL. showLink and showEntries
 * place a collection in the file list with its first row selected, which is what the menu commands
 * act on.
 */
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "platform/shellopen.h"
#include "testenv.h"
#include "ui/core/itemkeys.h"
#include "ui/core/modalwindow.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/links.h"
#include "ui/mainwindow/favoritesmenu.h"
#include "ui/mainwindow/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
// Inserts a link into category 1 with empty LastAccess and Info and returns its new row number, or
// -1 when the insert fails.
qint32 addLink(const QString &name, const QString &url)
{
    QSqlQuery query(HitDB());
    query.prepare("INSERT INTO Links (Name, URL, Kategorie, LastAccess, Info) VALUES (?, ?, 1, '', '')");
    query.addBindValue(name);
    query.addBindValue(url);
    return query.exec() ? query.lastInsertId().toInt() : -1;
}

// Returns -1 when the count query fails, so a failed query cannot pass as zero favourites.
int favoriteRows()
{
    QSqlQuery query(HitDB());
    return query.exec("SELECT count(*) FROM Favoriten") && query.next() ? query.value(0).toInt() : -1;
}
} // namespace

class tst_FavoritesMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyMenu();
    void toggleTwice_data();
    void toggleTwice();
    void staleCaptionAddsNoSecondRow();
    void toggleNeedsALink();
    void deleteAll_data();
    void deleteAll();
    void clickOpensTheLink();

private:
    // The file list showing one link, selected.
    void showLink(qint32 nr, const QString &name);
    // The file list showing these entries, the first one selected.
    void showEntries(const HitCollectionPtr &hits);
    QList<QAction *> entries() const; // the menu's entries after "Eliminar"

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<frmMain> m_main;
    // URLs handed to the opener, in call order.
    QList<QUrl> m_opened;
};

void tst_FavoritesMenu::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(OpenHitDatabase());
    m_main = std::make_unique<frmMain>();
    setMainWindow(m_main.get());
    m_opened.clear();
    // The lambda records the URL instead of opening it and reports success.
    setUrlOpener([this](const QUrl &url) {
        m_opened << url;
        return true;
    });
    // Builds the menu from the table, which is empty at this point; emptyMenu checks that state.
    LoadFavorites();
}

void tst_FavoritesMenu::cleanup()
{
    // The recording lambda captures this, so it is replaced before the test object goes away.
    setUrlOpener({});
    setMainWindow(nullptr);
    m_main.reset();
    CloseHitDatabase();
    m_env.reset();
}

void tst_FavoritesMenu::showEntries(const HitCollectionPtr &hits)
{
    // The collection is stored in library state as well as shown, keeping both in step for the
    // commands under test.
    library().colHits = hits;
    m_main->lstFiles->entries()->showCategory(hits, 0);
    m_main->lstFiles->selectRow(0);
}

void tst_FavoritesMenu::showLink(qint32 nr, const QString &name)
{
    auto hits = std::make_shared<HitCollection>();
    hits->AddLink(nr, name, QStringLiteral("http://radio.example"), 1, QString(), QDate::currentDate());
    showEntries(hits);
}

QList<QAction *> tst_FavoritesMenu::entries() const
{
    QList<QAction *> shown = m_main->Menus.mnuFavoriten->actions();
    // Drops the first action, "Eliminar"; the menu always has it, so the list is never empty here.
    shown.removeFirst();
    return shown;
}

void tst_FavoritesMenu::emptyMenu()
{
    const QList<QAction *> actions = m_main->Menus.mnuFavoriten->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions[0]->text(), QString("Eliminar"));
    // "Eliminar" stays disabled while there are no favourites.
    QVERIFY(!actions[0]->isEnabled());
}

// clang-format off
void tst_FavoritesMenu::toggleTwice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "Radio" << "Radio";
    QTest::newRow("apostrophe and quote") << "Rock ´n' \"Roll\"" << "Rock ´n' \"Roll\"";
    // The caption doubles the ampersand because a single & marks a mnemonic in Qt menu text; the
    // action's data keeps the plain name.
    QTest::newRow("ampersand") << "Salsa & Son" << "Salsa && Son";
}
// clang-format on

void tst_FavoritesMenu::toggleTwice()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    const qint32 nr = addLink(name, "http://radio.example");
    showLink(nr, name);
    mnuLink2Fav_Click();
    QCOMPARE(favoriteRows(), 1);
    QCOMPARE(entries().size(), 1);
    QCOMPARE(entries()[0]->text(), caption);
    QCOMPARE(entries()[0]->data().toString(), name);
    // One favourite is enough to enable "Eliminar".
    QVERIFY(m_main->Menus.mnuFavoriten->actions()[0]->isEnabled());
    QSqlQuery query(HitDB());
    QVERIFY(query.exec("SELECT Nr, \"Key\", \"Type\", Target FROM Favoriten") && query.next());
    QVERIFY(query.value(0).toInt() > 0);
    // The key is "lnk" followed by the link number, Type 3 marks a link, and Target holds the link
    // name.
    QCOMPARE(query.value(1).toString(), QString("lnk%1").arg(nr));
    QCOMPARE(query.value(2).toInt(), 3);
    QCOMPARE(query.value(3).toString(), name);

    // The same selection clicked again removes the row: the command toggles.
    mnuLink2Fav_Click();
    QCOMPARE(favoriteRows(), 0);
    QVERIFY(entries().isEmpty());
    QVERIFY(!m_main->Menus.mnuFavoriten->actions()[0]->isEnabled());
}

void tst_FavoritesMenu::staleCaptionAddsNoSecondRow()
{
    const qint32 nr = addLink("Radio", "http://radio.example");
    showLink(nr, "Radio");
    mnuLink2Fav_Click();
    m_main->Menus.mnuLink2Fav->setText("Agregar a favoritos"); // a caption not brought up to date
    // The second click still removes the row although the caption says "add": the toggle goes by
    // the table, not by the caption.
    mnuLink2Fav_Click();
    QCOMPARE(favoriteRows(), 0);
}

void tst_FavoritesMenu::toggleNeedsALink()
{
    auto hits = std::make_shared<HitCollection>();
    // A sound rather than a link is selected, so neither click below may add a row.
    hits->AddSound(1, "track", "/m/track.mp3", 1, QString(), true, QString(), 1000, 100);
    showEntries(hits);
    mnuLink2Fav_Click();
    // With nothing selected the command likewise adds nothing.
    m_main->lstFiles->clearSelection();
    mnuLink2Fav_Click();
    QCOMPARE(favoriteRows(), 0);
}

void tst_FavoritesMenu::deleteAll_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    // The answer is stored as an int and cast back to MsgAnswer when it is queued.
    QTest::newRow("OK") << int(MsgAnswer::Ok) << 0;
    QTest::newRow("Cancel") << int(MsgAnswer::Cancel) << 2;
}

void tst_FavoritesMenu::deleteAll()
{
    QFETCH(int, answer);
    QFETCH(int, left);
    // Each pass shows only the new link and toggles it, leaving two favourites.
    for (const char *name : {"Uno", "Dos"}) {
        showLink(addLink(name, "http://radio.example"), name);
        mnuLink2Fav_Click();
    }
    QCOMPARE(entries().size(), 2);
    m_env->answers.enqueue(MsgAnswer(answer));
    // Action 0 is "Eliminar"; triggering it asks once and takes the queued answer.
    m_main->Menus.mnuFavoriten->actions()[0]->trigger();
    QCOMPARE(m_env->boxes.size(), 1);
    QCOMPARE(m_env->boxes[0].text, QString("¿Confirma que desea eliminar todos los favoritos?"));
    QCOMPARE(m_env->boxes[0].buttons, MsgButtons::OkCancel);
    // OK empties table and menu; Cancel leaves both favourites in each.
    QCOMPARE(favoriteRows(), left);
    QCOMPARE(entries().size(), left);
}

void tst_FavoritesMenu::clickOpensTheLink()
{
    m_main->show();
    QStringList windows;
    // Each modal window's objectName is recorded and 0 is returned, so no dialog waits for input.
    setModalResponder([&windows](QWidget *window) {
        windows << window->objectName();
        return 0;
    });
    const qint32 nr = addLink("Salsa & Son", "http://salsa.example/");
    showLink(nr, "Salsa & Son");
    mnuLink2Fav_Click();
    QCOMPARE(entries().size(), 1);
    // With "Eliminar" first in the menu, 1 addresses the single favourite.
    mnuFavorit_Click(1);
    // The opener gets the link's stored URL, not its name.
    QCOMPARE(m_opened, QList<QUrl>({QUrl("http://salsa.example/")}));
    QCOMPARE(windows.size(), 1); // the browser start dialog follows
}

QTEST_MAIN(tst_FavoritesMenu)
#include "tst_favoritesmenu.moc"
