/*
 * Checks each LibraryService change against a freshly opened library, with no window involved:
 * moving entries, adding and opening links, and creating, renaming, moving and deleting
 * categories. Each test first builds its rows through the fixture. It then constructs a Spies
 * object so that only the signals from the calls under test are recorded. Finally it reads the
 * stored columns back through the fixture's SQL helpers. init opens a new environment and library
 * before every test, and cleanup closes them again in reverse order.
 */
#include "categoryfixture.h"
#include "library/categories.h"
#include "library/libraryservice.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Fixture;

// The library's changes without any window: what each one stores and which
// categories it reports.
class tst_LibraryService : public QObject {
    Q_OBJECT

private:
    // Recreated in init for every test and destroyed in cleanup, so no test sees another test's
    // library.
    std::unique_ptr<TestEnvironment> env;

    // The spies connect when constructed, so emissions from earlier fixture setup are never
    // counted.
    struct Spies {
        Spies()
            : files(&libraryService(), &LibraryService::filesChanged)
            , links(&libraryService(), &LibraryService::linksChanged)
            , categories(&libraryService(), &LibraryService::categoriesChanged)
        {
        }
        QSignalSpy files;
        QSignalSpy links;
        QSignalSpy categories;

        // Turns each emission's first argument into a category number and sorts the result, so
        // comparisons do not depend on emission order. Duplicates are kept: a category reported
        // twice appears twice, as with {rock, rock} in addAndOpenLink.
        static QList<qint32> sorted(const QSignalSpy &spy)
        {
            QList<qint32> numbers;
            for (const QList<QVariant> &arguments : spy)
                numbers.append(arguments.at(0).toInt());
            std::sort(numbers.begin(), numbers.end());
            return numbers;
        }
        QList<qint32> filesIn() const { return sorted(files); }
        QList<qint32> linksIn() const { return sorted(links); }
    };

    // These four helpers read one stored column of one row by its Nr.
    static qint32 fileCategory(qint32 nr)
    {
        return value(QStringLiteral("SELECT Kategorie FROM Files WHERE Nr=?"), {nr}).toInt();
    }
    static qint32 linkCategory(qint32 nr)
    {
        return value(QStringLiteral("SELECT Kategorie FROM Links WHERE Nr=?"), {nr}).toInt();
    }
    static qint32 parentOf(qint32 nr)
    {
        return value(QStringLiteral("SELECT Parent FROM Kategories WHERE Nr=?"), {nr}).toInt();
    }
    static QString nameOf(qint32 nr)
    {
        return value(QStringLiteral("SELECT Name FROM Kategories WHERE Nr=?"), {nr}).toString();
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(openLibrary());
    }

    // The library is closed while the environment it was opened in still exists.
    void cleanup()
    {
        closeLibrary();
        env.reset();
    }

    // Files from two categories and a link go to a third: every category
    // that gained or lost entries is reported once.
    void moveEntriesReportsEveryCategoryOnce()
    {
        const qint32 rock = addCategory(QStringLiteral("Rock"), 0);
        const qint32 jazz = addCategory(QStringLiteral("Jazz"), 0);
        const qint32 target = addCategory(QStringLiteral("Mix"), 0);
        const qint32 a = addFile(QStringLiteral("a"), makeFile(env->root(), QStringLiteral("a.mp3")), rock);
        const qint32 b = addFile(QStringLiteral("b"), makeFile(env->root(), QStringLiteral("b.mp3")), rock);
        const qint32 c = addFile(QStringLiteral("c"), makeFile(env->root(), QStringLiteral("c.wav")), jazz);
        const qint32 link = addLink(QStringLiteral("site"), QStringLiteral("http://example.org"), jazz);

        Spies spies;
        // 999 is a file number that was never added; it is mixed in with real entries, and the
        // call still succeeds and moves the rest.
        QVERIFY(libraryService().moveEntries({a, b, c, 999}, {link}, target));
        QCOMPARE(fileCategory(a), target);
        QCOMPARE(fileCategory(b), target);
        QCOMPARE(fileCategory(c), target);
        QCOMPARE(linkCategory(link), target);
        // Rock and jazz lost files and target gained them, so three file reports each appear once.
        // For links, jazz lost one and target gained it. The tree itself did not change, so
        // categoriesChanged stays silent.
        QCOMPARE(spies.filesIn(), (QList<qint32>{rock, jazz, target}));
        QCOMPARE(spies.linksIn(), (QList<qint32>{jazz, target}));
        QCOMPARE(spies.categories.size(), 0);
    }

    // A missing category, or entries that are all gone, change nothing and
    // say nothing.
    void moveEntriesRefusals()
    {
        const qint32 rock = addCategory(QStringLiteral("Rock"), 0);
        const qint32 a = addFile(QStringLiteral("a"), makeFile(env->root(), QStringLiteral("a.mp3")), rock);
        Spies spies;
        // 4711 names no category: the move is refused, returns false and leaves the file where it
        // was.
        QVERIFY(!libraryService().moveEntries({a}, {}, 4711));
        QCOMPARE(fileCategory(a), rock);
        // Every entry listed is missing: the call still returns true, but nothing is stored or
        // reported.
        QVERIFY(libraryService().moveEntries({999}, {998}, rock));
        QCOMPARE(spies.files.size() + spies.links.size(), 0);
    }

    void addAndOpenLink()
    {
        const qint32 rock = addCategory(QStringLiteral("Rock"), 0);
        Spies spies;
        // A 300-character name is stored cut to 255 characters.
        const std::optional<qint32> nr =
            libraryService().addLink(QString(300, QLatin1Char('n')), QStringLiteral("http://example.org/x"), rock);
        QVERIFY(nr);
        QCOMPARE(value(QStringLiteral("SELECT length(Name) FROM Links WHERE Nr=?"), {*nr}).toInt(), 255);
        QCOMPARE(linkCategory(*nr), rock);
        // An old LastAccess makes the update by markLinkOpened visible in the comparison below.
        run(QStringLiteral("UPDATE Links SET LastAccess='01/01/2000' WHERE Nr=?"), {*nr});
        QVERIFY(libraryService().markLinkOpened(*nr));
        QVERIFY(value(QStringLiteral("SELECT LastAccess FROM Links WHERE Nr=?"), {*nr}).toString()
                != QLatin1String("01/01/2000"));
        // addLink and markLinkOpened each report the link's category once.
        QCOMPARE(spies.linksIn(), (QList<qint32>{rock, rock}));
        // No link has this number: the call returns false and emits nothing more.
        QVERIFY(!libraryService().markLinkOpened(*nr + 1));
        QCOMPARE(spies.links.size(), 2);
    }

    void categoryNames_data()
    {
        QTest::addColumn<QString>("name");
        // The expected NameResult is carried as int so it can pass through QTest's data columns.
        QTest::addColumn<int>("expected");
        QTest::newRow("new name") << QStringLiteral("Zeta") << int(LibraryService::NameResult::Done);
        QTest::newRow("own name in other case") << QStringLiteral("ALFA") << int(LibraryService::NameResult::Done);
        QTest::newRow("sibling's name") << QStringLiteral("beta") << int(LibraryService::NameResult::Taken);
        QTest::newRow("empty") << QString() << int(LibraryService::NameResult::Refused);
    }

    // Renaming follows the tree's rule: a sibling's name (in any case) is
    // taken, the category's own name in another case is not.
    void categoryNames()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        const qint32 alfa = addCategory(QStringLiteral("Alfa"), 0);
        addCategory(QStringLiteral("Beta"), 0);
        Spies spies;
        QCOMPARE(int(libraryService().renameCategory(alfa, name)), expected);
        const bool done = expected == int(LibraryService::NameResult::Done);
        QCOMPARE(nameOf(alfa), done ? name : QStringLiteral("Alfa"));
        // Only a successful rename reports the category tree.
        QCOMPARE(spies.categories.size(), done ? 1 : 0);
    }

    void createCategory()
    {
        const qint32 rock = addCategory(QStringLiteral("Rock"), 0);
        Spies spies;
        // Names are checked per parent: "punk" collides with "Punk" under rock, yet "Punk" is
        // accepted again at the top level (parent 0). A parent that does not exist is refused. The
        // two successful creations give two reports.
        QCOMPARE(libraryService().createCategory(QStringLiteral("Punk"), rock), LibraryService::NameResult::Done);
        QCOMPARE(libraryService().createCategory(QStringLiteral("punk"), rock), LibraryService::NameResult::Taken);
        QCOMPARE(libraryService().createCategory(QStringLiteral("Punk"), 0), LibraryService::NameResult::Done);
        QCOMPARE(libraryService().createCategory(QStringLiteral("X"), 4711), LibraryService::NameResult::Refused);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Kategories WHERE Name='Punk'")).toInt(), 2);
        QCOMPARE(spies.categories.size(), 2);
    }

    // A category moves as it is, never into its own subtree and never
    // category 1; the operations of categories.h report through the service.
    void moveAndDeleteCategories()
    {
        const qint32 rock = addCategory(QStringLiteral("Rock"), 0);
        const qint32 punk = addCategory(QStringLiteral("Punk"), rock);
        const qint32 jazz = addCategory(QStringLiteral("Jazz"), 0);
        const qint32 file = addFile(QStringLiteral("a"), makeFile(env->root(), QStringLiteral("a.mp3")), punk);
        Spies spies;
        // Moving rock under its own child punk is refused, as is moving category 1; neither emits
        // anything.
        QVERIFY(!libraryService().moveCategory(rock, punk));
        QVERIFY(!libraryService().moveCategory(1, jazz));
        QCOMPARE(spies.categories.size(), 0);
        QVERIFY(libraryService().moveCategory(punk, jazz));
        QCOMPARE(parentOf(punk), jazz);
        QCOMPARE(spies.categories.size(), 1);

        // Deleting jazz, which now holds punk, puts punk's file into category 1. Only category 1
        // is reported for files; the deleted categories are not.
        QVERIFY(DeleteCategoryTree(jazz));
        QCOMPARE(fileCategory(file), 1);
        QCOMPARE(spies.categories.size(), 2);
        QCOMPARE(spies.filesIn(), QList<qint32>{1});
    }
};

QTEST_GUILESS_MAIN(tst_LibraryService)
#include "tst_libraryservice.moc"
