/*
 * Drives the main window's link features through Qt Test: opening a stored web address, building
 * the favourites menu, and renaming files and links. Each test starts in init with a fresh library
 * and a shown main window. The URL opener is replaced by a lambda that records every requested URL
 * in opened and answers with openerAnswer, so no browser starts. Modal windows go to a responder
 * that a test may swap, and the message boxes raised are read back from env->boxes. Rows are
 * seeded and checked with the fixture's SQL helpers, and cleanup puts back a default opener before
 * closing everything.
 */
#include "categoryfixture.h"
#include "mainwindowfixture.h"

#include "core/messagebox.h"
#include "core/texts.h"
#include "library/librarydates.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "platform/shellopen.h"
#include "ui/core/modalwindow.h"
#include "ui/library/filelistview.h"
#include "ui/library/links.h"
#include "ui/library/scanwindow.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/scanoffer.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Fixture;

// Privately inheriting the fixture makes its members, such as window and env, usable unqualified,
// while only the slots are seen by the test runner.
class tst_Links : public QObject, private MainWindowFixture {
    Q_OBJECT

private:
    // Every URL handed to the replaced opener, in call order. An empty list after OpenLink shows
    // the address was refused before reaching the opener.
    QList<QUrl> opened;
    // Value the replaced opener returns. False makes the open count as failed, which
    // failedOpenKeepsLastAccess relies on.
    bool openerAnswer = true;

    // Adds a Favoriten row of type 3 keyed lnk plus the link number, so link 7 gives key lnk7.
    // Target holds the name the menu shows.
    void addFavoriteOf(qint32 link, const QString &target)
    {
        value(QStringLiteral("INSERT INTO Favoriten (\"Key\", \"Type\", Target) VALUES (?, 3, ?)"),
              {QStringLiteral("lnk%1").arg(link), target});
    }

    // Keeps only the favourites menu actions named mnuFavorit_ something. Other actions in that
    // menu are skipped, so the counts cover just the entries LoadFavorites builds.
    QList<QAction *> favoriteEntries()
    {
        QList<QAction *> entries;
        for (QAction *action : window->Menus.mnuFavoriten->actions()) {
            if (action->objectName().startsWith(QLatin1String("mnuFavorit_")))
                entries.append(action);
        }
        return entries;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFreshLibrary());
        // LoadedFavorites, the recorded URLs and the opener answer are reset so each test sees
        // only its own calls.
        library().LoadedFavorites = 0;
        opened.clear();
        openerAnswer = true;
        setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return openerAnswer;
        });
        // The window that follows an opened link closes at once.
        setModalResponder([](QWidget *) { return 0; });
        // The window is created only after the opener and responder are installed.
        createWindow();
        window->show();
    }

    void cleanup()
    {
        // A default-constructed opener replaces the lambda that captures this test's members.
        setUrlOpener(UrlOpener());
        closeAll();
    }

    // clang-format off
    void openStoredAddress_data()
    {
        // Each row pairs a stored address with the exact URL the opener must receive.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // empty: refused with 4048
        QTest::newRow("http") << "http://example.org/a" << "http://example.org/a";
        QTest::newRow("https with query") << "https://example.org/p?q=1#top" << "https://example.org/p?q=1#top";
        QTest::newRow("ftp") << "ftp://files.example.org/x.mp3" << "ftp://files.example.org/x.mp3";
        QTest::newRow("upper-case scheme") << "HTTP://example.org/" << "http://example.org/";
        QTest::newRow("bare www") << "www.example.org" << "http://www.example.org";
        // Only web and ftp addresses pass. A local file, a script scheme, arbitrary text, an empty
        // address and a scheme without a host are all refused.
        QTest::newRow("local file") << "file:///etc/passwd" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("shell text") << "; rm -rf ~" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no host") << "http://" << "";
    }
    // clang-format on

    void openStoredAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // OpenLink gets an empty second argument, the form that opens a link; a file path there
        // makes it do nothing, as nothingWithoutLinkOrForFiles shows.
        addLink(QStringLiteral("site"), stored, 1);
        OpenLink(QStringLiteral("site"), QString());
        const QString lastAccess = value(QStringLiteral("SELECT LastAccess FROM Links")).toString();
        // Refused case: the opener is never called, exactly one box appears with text 4048 and
        // title 1001, and LastAccess keeps its seeded value instead of today's date.
        if (expected.isEmpty()) {
            QVERIFY(opened.isEmpty());
            QCOMPARE(env->boxes.size(), 1);
            QCOMPARE(env->boxes[0].text, LoadText(4048));
            QCOMPARE(env->boxes[0].title, LoadText(1001));
            QCOMPARE(lastAccess, QStringLiteral("01/01/2024"));
        } else {
            // Accepted case: one opener call with the normalised URL, no box, and LastAccess
            // rewritten to today's date in library date text.
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened[0].toString(), expected);
            QVERIFY(env->boxes.isEmpty());
            QCOMPARE(lastAccess, LibraryDateText(QDate::currentDate()));
        }
    }

    // A started browser is followed by the update offer; its scan shows the
    // first category, the opener returns to the one shown before.
    void openedLinkOffersUpdateKeepsCategory()
    {
        // The file and the link share category Rock, which is made current and listed before the
        // link is opened.
        const qint32 rock = addCategory(QStringLiteral("Rock"), 1);
        addFile(QStringLiteral("Tema"), makeFile(env->path("music"), QStringLiteral("tema.mp3")), rock);
        addLink(QStringLiteral("site"), QStringLiteral("http://example.org"), rock);
        library().currentCategory = rock;
        window->ListFiles_Load();
        QStringList shown;
        // Answers frmNet with its OK button. For frmUpdate it unchecks every drive before starting
        // the scan, then waits until scanning ends, returning -1 if the wait times out.
        setModalResponder([&shown](QWidget *dialog) {
            shown << dialog->objectName();
            if (auto *net = qobject_cast<frmNet *>(dialog)) {
                net->OKButton->click();
                return net->result();
            }
            auto *update = qobject_cast<frmUpdate *>(dialog);
            for (int i = 0; i < update->lstDrives->count(); ++i)
                update->lstDrives->item(i)->setCheckState(Qt::Unchecked);
            update->cmdUpdate->click();
            if (!QTest::qWaitFor([update] { return !update->scanning(); }))
                return -1;
            return update->result();
        });
        OpenLink(QStringLiteral("site"), QString());
        // Exactly these two dialogs appear, in this order.
        QCOMPARE(shown, (QStringList{"frmNet", "frmUpdate"}));
        QCOMPARE(library().currentCategory, rock);
        QStringList listed;
        for (int i = 0; i < window->lstFiles->rowCount(); ++i)
            listed << RowText(window->lstFiles, i, 0);
        // The listing is sorted before comparing, so the check does not depend on row order, only
        // on both the file and the link being listed again under Rock.
        listed.sort();
        QCOMPARE(listed, (QStringList{"Tema", "site"}));
    }

    void failedOpenKeepsLastAccess()
    {
        addLink(QStringLiteral("site"), QStringLiteral("http://example.org"), 1);
        // The opener is still called but reports failure. That must give the 4048 box, no update
        // offer and an unchanged LastAccess.
        openerAnswer = false;
        QStringList shown;
        setModalResponder([&shown](QWidget *dialog) {
            shown << dialog->objectName();
            return 0;
        });
        OpenLink(QStringLiteral("site"), QString());
        QCOMPARE(shown, QStringList()); // no update offer
        QCOMPARE(opened.size(), 1);
        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].text, LoadText(4048));
        QCOMPARE(value(QStringLiteral("SELECT LastAccess FROM Links")).toString(), QStringLiteral("01/01/2024"));
    }

    void nothingWithoutLinkOrForFiles()
    {
        addLink(QStringLiteral("site"), QStringLiteral("http://example.org"), 1);
        // Three calls that open nothing: an unknown name, a non-empty file path, and a call made
        // while the main window is hidden.
        OpenLink(QStringLiteral("gone"), QString());
        OpenLink(QStringLiteral("site"), QStringLiteral("/music/a.mp3"));
        window->hide();
        OpenLink(QStringLiteral("site"), QString());
        QVERIFY(opened.isEmpty());
        QVERIFY(env->boxes.isEmpty());
    }

    void sameNameOpensFirstRow()
    {
        // Names match without regard to case. Of two matching rows only the one added first is
        // opened, and the other keeps its LastAccess.
        addLink(QStringLiteral("Site"), QStringLiteral("http://first.example.org"), 1);
        const qint32 second = addLink(QStringLiteral("site"), QStringLiteral("http://second.example.org"), 1);
        OpenLink(QStringLiteral("SITE"), QString());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].host(), QStringLiteral("first.example.org"));
        QCOMPARE(value(QStringLiteral("SELECT LastAccess FROM Links WHERE Nr=?"), {second}).toString(),
                 QStringLiteral("01/01/2024"));
    }

    void favouritesMenu()
    {
        // With no favourite rows there is one disabled placeholder entry with text 5298, and
        // LoadedFavorites stays 0.
        LoadFavorites();
        QList<QAction *> entries = favoriteEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0]->text(), LoadText(5298));
        QVERIFY(!entries[0]->isEnabled());
        QCOMPARE(library().LoadedFavorites, 0);

        // The ampersand in this name checks escaping in the menu text.
        const qint32 a = addLink(QStringLiteral("Rock & Roll"), QStringLiteral("http://a.example.org"), 1);
        const qint32 b = addLink(QStringLiteral("b"), QStringLiteral("http://b.example.org"), 1);
        const qint32 c = addLink(QStringLiteral("c"), QStringLiteral("http://c.example.org"), 1);
        addFavoriteOf(a, QStringLiteral("Rock & Roll"));
        addFavoriteOf(b, QStringLiteral("b"));
        addFavoriteOf(c, QStringLiteral("c"));
        addFavorite(QStringLiteral("s001")); // another type: never listed
        LoadFavorites();
        entries = favoriteEntries();
        // Four mnuFavorit_ actions for three link favourites. The first is enabled and the links
        // follow in the order added. The & is doubled in the action text so Qt does not take it as
        // a mnemonic, while data() keeps the real name.
        QCOMPARE(entries.size(), 4);
        QVERIFY(entries[0]->isEnabled());
        QCOMPARE(entries[1]->text(), QStringLiteral("Rock && Roll"));
        QCOMPARE(entries[1]->data().toString(), QStringLiteral("Rock & Roll"));
        QCOMPARE(entries[2]->text(), QStringLiteral("b"));
        QCOMPARE(entries[3]->text(), QStringLiteral("c"));
        // LoadedFavorites counts only the link favourites, not the other-typed row.
        QCOMPARE(library().LoadedFavorites, 3);

        // After b's favourite is deleted the entries are renumbered, so c becomes mnuFavorit_2.
        // Object names follow menu position, not the link number.
        value(QStringLiteral("DELETE FROM Favoriten WHERE \"Key\"=?"), {QStringLiteral("lnk%1").arg(b)});
        LoadFavorites();
        entries = favoriteEntries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[2]->text(), QStringLiteral("c"));
        QCOMPARE(entries[2]->objectName(), QStringLiteral("mnuFavorit_2"));
    }

    void renameFile()
    {
        const QString path = makeFile(env->root(), QStringLiteral("song.mp3"));
        const qint32 nr = addFile(QStringLiteral("song"), path, 1);
        // With a file path, RenameEntry sets the Files row's title. An empty new name leaves the
        // title unchanged, and the file on disk stays in place.
        RenameEntry(QStringLiteral("song"), QStringLiteral("new title"), path);
        QCOMPARE(value(QStringLiteral("SELECT Title FROM Files WHERE Nr=?"), {nr}).toString(),
                 QStringLiteral("new title"));
        RenameEntry(QStringLiteral("new title"), QString(), path);
        QCOMPARE(value(QStringLiteral("SELECT Title FROM Files WHERE Nr=?"), {nr}).toString(),
                 QStringLiteral("new title"));
        QVERIFY(QFile::exists(path));
    }

    void renameLinkMovesFavourite()
    {
        const qint32 first = addLink(QStringLiteral("site"), QStringLiteral("http://a.example.org"), 1);
        addLink(QStringLiteral("site"), QStringLiteral("http://b.example.org"), 1);
        addFavoriteOf(first, QStringLiteral("site"));
        // Two links share the name site, and only the lower-numbered one is renamed. The
        // favourite's Target follows it, and the menu is rebuilt without calling LoadFavorites, so
        // entry 1 shows the new name.
        RenameEntry(QStringLiteral("site"), QStringLiteral("renamed"), QString());
        QCOMPARE(column(QStringLiteral("SELECT Name FROM Links ORDER BY Nr")), QStringLiteral("renamed,site"));
        QCOMPARE(value(QStringLiteral("SELECT Target FROM Favoriten")).toString(), QStringLiteral("renamed"));
        const QList<QAction *> entries = favoriteEntries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1]->text(), QStringLiteral("renamed"));
    }

    void longNameIsCut()
    {
        addLink(QStringLiteral("site"), QStringLiteral("http://a.example.org"), 1);
        // A 300-character name is stored cut to 255 characters.
        RenameEntry(QStringLiteral("site"), QString(300, QLatin1Char('x')), QString());
        QCOMPARE(value(QStringLiteral("SELECT length(Name) FROM Links")).toInt(), 255);
    }
};

// Generates main, which runs each private slot in declaration order with init and cleanup around
// each one.
QTEST_MAIN(tst_Links)
#include "tst_links.moc"
