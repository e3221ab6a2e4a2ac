// The category tree's commands: new category, delete, the paste of every
// clipboard kind (and of foreign texts), and drops of entries and categories.
#include "categoryfixture.h"
#include "inputanswers.h"
#include "mainwindowfixture.h"
#include "scanfixtures.h"

#include "cdimages/cdimagestate.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/librarydates.h"
#include "library/librarystate.h"
#include "listrows.h"
#include "ui/cdimages/cdfullwindow.h"
#include "ui/core/itemkeys.h"
#include "ui/core/modalwindow.h"
#include "ui/library/categorytree.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/dragdrop.h"
#include "ui/mainwindow/mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Fixture;

// Drives the main window's category tree commands the way a user does and checks both the database
// and the tree afterwards. init() builds a fresh library for each row: Rock with Delta and a
// category named like the CD images root under it, top-level Pop, a CD image holding song as track
// 1, and the entries song, wave and the link site, all filed in Rock. Node names such as "rock" or
// "cdroot" map to tree keys through keyOf and to category numbers through number. posOf and press
// pick nodes by their on-screen position, and filedIn and parentOf read placement back by SQL.
// Message boxes are answered from env->answers and input prompts through answerInputs, which
// records each prompt in asked. cleanup closes every window after each test.
class tst_TreeCommands : public QObject, private MainWindowFixture {
    Q_OBJECT

private:
    // Row numbers of the fixtures made in init(), renewed for every test row.
    qint32 rock = 0, delta = 0, archive = 0, pop = 0, image = 0, song = 0, wave = 0, site = 0;
    // Every input prompt answered through answerInputs with &asked is recorded here; init()
    // empties it.
    QList<InputAsked> asked;

    // Nodes by name: "root", "cdroot", "one" (category 1), "image", and the
    // categories of init().
    QString keyOf(const QString &node) const
    {
        if (node == QLatin1String("root"))
            return LoadText(7001);
        if (node == QLatin1String("cdroot"))
            return LoadText(7002);
        if (node == QLatin1String("image"))
            return CDImageNodeKey(image);
        // Any other name goes through number(), so an unknown name gives the key of category 0.
        return CategoryNodeKey(number(node));
    }

    qint32 number(const QString &node) const
    {
        // "one" is fixed at 1, the category a fresh library already has; the other entries are
        // rebuilt on each call because init() renews the fields. An unknown name maps to 0.
        const QHash<QString, qint32> numbers{{QStringLiteral("one"), 1},       {QStringLiteral("rock"), rock},
                                             {QStringLiteral("delta"), delta}, {QStringLiteral("archive"), archive},
                                             {QStringLiteral("pop"), pop},     {QStringLiteral("image"), image}};
        return numbers.value(node);
    }

    QPoint posOf(const QString &node)
    {
        QTreeWidgetItem *item = FindNode(main().treKategorie, keyOf(node));
        // A node that is not in the tree gives a point outside every item, so a press or drop
        // there hits no node.
        if (!item)
            return QPoint(-1, -1);
        // visualItemRect is in viewport coordinates, so the item is scrolled into view first;
        // otherwise its rect could lie outside the viewport.
        main().treKategorie->scrollToItem(item);
        return main().treKategorie->visualItemRect(item).center();
    }

    // Chooses a node as the user does: a press makes it the selected node
    // and sets the current category.
    void press(const QString &node)
    {
        // The press goes through the tree's own mouse-down handler at the node's centre; the check
        // then confirms that it selected that node.
        main().treKategorie_MouseDown(Qt::RightButton, posOf(node));
        QCOMPARE(ItemKey(main().treKategorie->currentItem()), keyOf(node));
    }

    // The category a row is filed in, by node name ("root" for 0, "gone"
    // when the row is missing).
    QString filedIn(const char *table, qint32 nr) const
    {
        const QVariant category =
            value(QStringLiteral("SELECT Kategorie FROM %1 WHERE Nr=?").arg(QLatin1String(table)), {nr});
        // A missing row gives an invalid QVariant, for example a link deleted together with its
        // category.
        if (!category.isValid())
            return QStringLiteral("gone");
        for (const char *node : {"one", "rock", "delta", "archive", "pop"}) {
            if (number(QLatin1String(node)) == category.toInt())
                return QLatin1String(node);
        }
        // A number that matches none of the named categories is returned as digits.
        return category.toString();
    }

    QString parentOf(qint32 category) const
    {
        // A missing category also reads as 0 here and therefore reports "root".
        const qint32 parent = value(QStringLiteral("SELECT Parent FROM Kategories WHERE Nr=?"), {category}).toInt();
        if (parent == 0)
            return QStringLiteral("root");
        for (const char *node : {"one", "rock", "delta", "pop"}) {
            if (number(QLatin1String(node)) == parent)
                return QLatin1String(node);
        }
        return QString::number(parent);
    }

    QString withRows(QString text) const
    {
        // Placeholders become this run's row numbers, e.g. "mp3<song>" with song 3 becomes "mp33".
        return text.replace(QLatin1String("<song>"), QString::number(song))
            .replace(QLatin1String("<wave>"), QString::number(wave))
            .replace(QLatin1String("<site>"), QString::number(site))
            .replace(QLatin1String("<rock>"), QString::number(rock))
            .replace(QLatin1String("<delta>"), QString::number(delta))
            .replace(QLatin1String("<image>"), QString::number(image));
    }

    void selectFiles(const QStringList &texts) { SelectRowsWithText(main().lstFiles, texts); }

private Q_SLOTS:
    void init()
    {
        // Each row starts from a new library, so earlier rows cannot leave moved rows or
        // categories behind.
        QVERIFY(openFreshLibrary());
        rock = addCategory(QStringLiteral("Rock"), 0);
        delta = addCategory(QStringLiteral("Delta"), rock);
        archive = addCategory(LoadText(4042), rock); // named like the CD images root
        pop = addCategory(QStringLiteral("Pop"), 0);
        image = addImage(QStringLiteral("Mix"));
        song = addFile(QStringLiteral("song"), makeFile(env->path(QStringLiteral("music")), QStringLiteral("song.mp3")),
                       rock);
        const QString wavePath = env->path(QStringLiteral("music/wave.wav"));
        QVERIFY(scanfixtures::makeWav(wavePath, 176444)); // a CD-ready track can go onto an image
        wave = addFile(QStringLiteral("wave"), wavePath, rock);
        site = addLink(QStringLiteral("site"), QStringLiteral("http://site.example.org"), rock);
        // The image starts with one track, the count the drop rows expect when nothing is added.
        addTrack(image, song, 1);
        createWindow();
        // The main timer is stopped so that only the test's own calls act on the window.
        main().MainTimer->stop();
        main().show();
        // Every node is expanded so that posOf gets a visible rect for nested categories such as
        // Delta.
        main().treKategorie->expandAll();
        asked.clear();
    }

    void cleanup() { closeAll(); }

    // clang-format off
    void newCategory_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("typed"); // null: Cancel
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("stored"); // empty: nothing added
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("duplicate");

        QTest::newRow("top level from the library root") << "root" << "Zydeco" << true << "Zydeco" << "root" << false;
        QTest::newRow("under the pressed category") << "rock" << "Zydeco" << true << "Zydeco" << "rock" << false;
        QTest::newRow("under the default category") << "one" << "Zydeco" << true << "Zydeco" << "one" << false;
        // Quotes, bars, brackets, asterisks, question marks and hashes are dropped, and the
        // apostrophe becomes U+00B4: Z"y|d[e]c*?#o's is stored as Zydeco´s.
        QTest::newRow("name rule") << "rock" << "Z\"y|d[e]c*?#o's" << true << QStringLiteral("Zydeco\u00B4s") << "rock"
                                   << false;
        // Input of 300 characters is cut to 255.
        QTest::newRow("255 characters") << "rock" << QString(300, QLatin1Char('x')) << true
                                        << QString(255, QLatin1Char('x')) << "rock" << false;
        // Names are compared without case among siblings: DELTA under Rock clashes with Delta, so
        // a box appears and nothing is added.
        QTest::newRow("sibling name in other case") << "rock" << "DELTA" << true << "" << "" << true;
        QTest::newRow("same name under another parent") << "root" << "Delta" << true << "Delta" << "root" << false;
        // When the rule removes every character, nothing is stored and no box is shown.
        QTest::newRow("nothing left by the name rule") << "rock" << "\"|*" << true << "" << "" << false;
        QTest::newRow("cancel") << "rock" << QString() << true << "" << "" << false;
        // On the CD image node and the CD images root the command does not even ask for a name.
        QTest::newRow("CD image node") << "image" << "Zydeco" << false << "" << "" << false;
        QTest::newRow("CD images root") << "cdroot" << "Zydeco" << false << "" << "" << false;
    }
    // clang-format on

    void newCategory()
    {
        QFETCH(QString, node);
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        QFETCH(QString, stored);
        QFETCH(QString, parent);
        QFETCH(bool, duplicate);
        // The count is taken first, so exactly one added row can be checked.
        const int before = value(QStringLiteral("SELECT count(*) FROM Kategories")).toInt();
        press(node);
        answerInputs({typed}, &asked);
        main().Menus.mnuNeuKat->trigger();

        QCOMPARE(asked.size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(asked[0].prompt, LoadText(4060));
            QCOMPARE(asked[0].title, LoadText(4061));
        }
        if (duplicate) {
            QCOMPARE(env->boxes.size(), 1);
            // The box quotes the name as it was typed, not as it was cleaned.
            QCOMPARE(env->boxes[0].text, LoadText(5357) + typed + LoadText(5358));
            QCOMPARE(env->boxes[0].title, LoadText(1001));
        } else {
            QVERIFY2(env->boxes.isEmpty(), qPrintable(env->boxes.value(0).text));
        }
        const int added = value(QStringLiteral("SELECT count(*) FROM Kategories")).toInt() - before;
        QCOMPARE(added, stored.isEmpty() ? 0 : 1);
        if (stored.isEmpty())
            return;
        // The new category is taken to be the row with the highest Nr.
        const qint32 nr = value(QStringLiteral("SELECT max(Nr) FROM Kategories")).toInt();
        QCOMPARE(value(QStringLiteral("SELECT Name FROM Kategories WHERE Nr=?"), {nr}).toString(), stored);
        QCOMPARE(parentOf(nr), parent);
        QCOMPARE(value(QStringLiteral("SELECT \"Date\" FROM Kategories WHERE Nr=?"), {nr}).toString(),
                 LibraryDateText(QDate::currentDate()));
        QTreeWidgetItem *created = FindNode(main().treKategorie, CategoryNodeKey(nr));
        QVERIFY(created);
        // The new tree node hangs under the parent's node; keyOf("root") covers top-level
        // categories.
        QCOMPARE(ItemKey(created->parent()), keyOf(parent));
    }

    void newCategoryNeedsAnExistingParent()
    {
        press(QStringLiteral("rock"));
        // After the press, the current category is set to a number that no category has, since Pop
        // is the last one init() adds; the command must then store nothing.
        library().currentCategory = pop + 100;
        answerInputs({QStringLiteral("Zydeco")});
        main().mnuNeuKat_Click();
        QVERIFY(!value(QStringLiteral("SELECT Nr FROM Kategories WHERE Name='Zydeco'")).isValid());
    }

    void deleteCategory_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("deleteKey"); // else the menu item
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("question");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QString>("current"); // the category shown afterwards

        const QStringList none;
        // Category 1 and the library root are never deleted: they get their own question, and the
        // current category stays the same.
        QTest::newRow("default category, key") << "one" << true << MsgAnswer::Ok << 4052 << none << "one";
        QTest::newRow("library root, menu") << "root" << false << MsgAnswer::Ok << 4052 << none << "root";
        QTest::newRow("cancelled") << "rock" << false << MsgAnswer::Cancel << 4053 << none << "rock";
        // Deleting a top-level category also removes its subtree, and the view moves to the
        // deleted category's parent.
        QTest::newRow("top level, key") << "rock" << true << MsgAnswer::Ok << 4053
                                        << QStringList{"rock", "delta", "archive"} << "root";
        QTest::newRow("sub-category, menu")
            << "delta" << false << MsgAnswer::Ok << 4053 << QStringList{"delta"} << "rock";
        QTest::newRow("named like the CD images root, key")
            << "archive" << true << MsgAnswer::Ok << 4053 << QStringList{"archive"} << "rock";
        // A CD image asks a question of its own; the current category is not checked for it.
        QTest::newRow("CD image, key") << "image" << true << MsgAnswer::Ok << 4043 << QStringList{"image"} << "root";
    }

    void deleteCategory()
    {
        QFETCH(QString, node);
        QFETCH(bool, deleteKey);
        QFETCH(MsgAnswer, answer);
        QFETCH(int, question);
        QFETCH(QStringList, gone);
        QFETCH(QString, current);
        press(node);
        // One answer is queued for the single box that each row expects.
        env->answers.enqueue(answer);
        if (deleteKey)
            QTest::keyClick(main().treKategorie, Qt::Key_Delete);
        else
            main().Menus.mnuKatDel->trigger();

        QCOMPARE(env->boxes.size(), 1);
        QCOMPARE(env->boxes[0].text, LoadText(qint16(question)));
        if (question == 4053)
            QCOMPARE(env->boxes[0].title, LoadText(4054));
        // Each named node must be absent exactly when the row lists it as gone.
        for (const char *name : {"rock", "delta", "archive", "image"}) {
            const bool deleted = gone.contains(QLatin1String(name));
            QCOMPARE(!FindNode(main().treKategorie, keyOf(QLatin1String(name))), deleted);
        }
        if (question != 4043)
            QCOMPARE(library().currentCategory, number(current));
        // The files of a deleted category go to category 1, its links go.
        const bool rockGone = gone.contains(QLatin1String("rock"));
        QCOMPARE(filedIn("Files", song), rockGone ? QStringLiteral("one") : QStringLiteral("rock"));
        QCOMPARE(filedIn("Links", site), rockGone ? QStringLiteral("gone") : QStringLiteral("rock"));
    }

    // clang-format off
    void pasteEntries_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("filed"); // song, wave, site afterwards
        QTest::addColumn<bool>("cleared");

        const QStringList unmoved{"rock", "rock", "rock"};
        // The format is a prefix, then tokens of a lower-case type followed directly by the row
        // number, each ended by a comma.
        const QString all = QStringLiteral("KatFiles:mp3<song>,wav<wave>,lnk<site>,");
        QTest::newRow("cut files and a link") << all << "pop" << QStringList{"pop", "pop", "pop"} << true;
        QTest::newRow("into category 1") << all << "one" << QStringList{"one", "one", "one"} << true;
        // On the library root, the CD images root or an image, nothing moves and the clipboard is
        // kept.
        QTest::newRow("onto the library root") << all << "root" << unmoved << false;
        QTest::newRow("onto the CD images root") << all << "cdroot" << unmoved << false;
        QTest::newRow("onto a CD image") << all << "image" << unmoved << false;
        // A CDFiles clipboard moves files but skips the link.
        QTest::newRow("CD files take no link") << "CDFiles:mp3<song>,lnk<site>," << "pop"
                                               << QStringList{"pop", "rock", "rock"} << true;
        // Only "wav<wave>" is valid here: the empty token, a missing number, the unknown "exe"
        // type, the blank and the signs are all skipped, yet the clipboard is still cleared.
        QTest::newRow("valid among junk") << "KatFiles:,mp3x,wav<wave>,exe<song>,mp3 <song>,mp3-1,mp3+<song>,"
                                          << "pop" << QStringList{"rock", "pop", "rock"} << true;
        // A number with no row moves nothing but still clears the clipboard.
        QTest::newRow("rows that are gone") << "KatFiles:mp399999," << "pop" << unmoved << true;
        QTest::newRow("types in upper case") << "KatFiles:MP3<song>,Wav<wave>" << "pop" << unmoved << false;
        QTest::newRow("prefix in lower case") << "katfiles:mp3<song>" << "pop" << unmoved << false;
        QTest::newRow("prefix after a blank") << " KatFiles:mp3<song>" << "pop" << unmoved << false;
        // The Arabic-Indic three and the fullwidth two do not count as digits.
        QTest::newRow("digits of another script") << QStringLiteral("KatFiles:mp3\u0663,wav\uFF12") << "pop"
                                                  << unmoved << false;
        // A twelve-digit number makes the whole text be refused, and the clipboard is kept.
        QTest::newRow("number too long") << "KatFiles:mp3000000000000<song>" << "pop" << unmoved << false;
        QTest::newRow("tokens only") << "KatFiles:" << "pop" << unmoved << false;
        QTest::newRow("other text") << "hello mp3<song>" << "pop" << unmoved << false;
        QTest::newRow("huge text") << QString(1 << 20, QLatin1Char('x')) << "pop" << unmoved << false;
    }
    // clang-format on

    void pasteEntries()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, node);
        QFETCH(QStringList, filed);
        QFETCH(bool, cleared);
        const QString text = withRows(clipboard);
        QGuiApplication::clipboard()->setText(text);
        press(node);
        main().Menus.mnuKatPaste->trigger();
        QCOMPARE((QStringList{filedIn("Files", song), filedIn("Files", wave), filedIn("Links", site)}), filed);
        // A paste that is accepted empties the clipboard; a refused one leaves the text as it was.
        QCOMPARE(QGuiApplication::clipboard()->text(), cleared ? QString() : text);
        QVERIFY(asked.isEmpty());
        QVERIFY(env->boxes.isEmpty());
        // After an accepted paste, the node it was pasted onto stays selected.
        if (cleared)
            QCOMPARE(ItemKey(main().treKategorie->currentItem()), keyOf(node));
    }

    // clang-format off
    void pasteAddress_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("typed"); // null: Cancel
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("url"); // stored for the new link; empty: no new link
        QTest::addColumn<QString>("siteIn");
        QTest::addColumn<bool>("cleared");

        // The query and quote characters check that the address is stored as it is.
        const QString fresh = QStringLiteral("http://new.example.org/a?b=1&c='d'");
        QTest::newRow("new address") << fresh << "pop" << "New" << true << fresh << "rock" << true;
        // Cancelling the name adds no link but still empties the clipboard.
        QTest::newRow("new address, cancelled") << fresh << "pop" << QString() << true << "" << "rock" << true;
        // An address that is already stored moves its link to the pressed category without asking.
        QTest::newRow("stored address moves") << "http://site.example.org" << "pop" << "" << false << ""
                                              << "pop" << true;
        // A 307-character address is both shown and stored cut to 255 characters.
        const QString longAddress = QStringLiteral("http://") + QString(300, QLatin1Char('a'));
        QTest::newRow("long address") << longAddress << "pop" << "Long" << true << longAddress.left(255) << "rock"
                                      << true;
        QTest::newRow("onto the library root") << fresh << "root" << "New" << false << "" << "rock" << false;
        QTest::newRow("onto a CD image") << fresh << "image" << "New" << false << "" << "rock" << false;
        QTest::newRow("scheme in upper case") << "HTTP://new.example.org" << "pop" << "New" << false << ""
                                              << "rock" << false;
        QTest::newRow("other scheme") << "https://site.example.org" << "pop" << "New" << false << "" << "rock"
                                      << false;
    }
    // clang-format on

    void pasteAddress()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, node);
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        QFETCH(QString, url);
        QFETCH(QString, siteIn);
        QFETCH(bool, cleared);
        QGuiApplication::clipboard()->setText(clipboard);
        press(node);
        answerInputs({typed}, &asked);
        main().mnuKatPaste_Click();

        QCOMPARE(asked.size(), asks ? 1 : 0);
        if (asks) {
            // The prompt is the address, cut to 255 characters, then CRLF, then text 4059.
            QCOMPARE(asked[0].prompt, clipboard.left(255) + QStringLiteral("\r\n") + LoadText(4059));
            QCOMPARE(asked[0].title, LoadText(4058));
        }
        // Links always holds site, so a new link makes the count 2.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Links")).toInt(), url.isEmpty() ? 1 : 2);
        QCOMPARE(filedIn("Links", site), siteIn);
        QCOMPARE(QGuiApplication::clipboard()->text(), cleared ? QString() : clipboard);
        if (url.isEmpty())
            return;
        const qint32 link = value(QStringLiteral("SELECT max(Nr) FROM Links")).toInt();
        QCOMPARE(value(QStringLiteral("SELECT Name FROM Links WHERE Nr=?"), {link}).toString(), typed);
        QCOMPARE(value(QStringLiteral("SELECT URL FROM Links WHERE Nr=?"), {link}).toString(), url);
        QCOMPARE(filedIn("Links", link), node);
        QCOMPARE(value(QStringLiteral("SELECT LastAccess FROM Links WHERE Nr=?"), {link}).toString(),
                 LibraryDateText(QDate::currentDate()));
        bool listed = false;
        for (int i = 0; i < main().lstFiles->rowCount(); ++i)
            listed = listed || RowText(main().lstFiles, i, 0) == typed;
        QVERIFY(listed);
    }

    // clang-format off
    void pasteCategory_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("deltaUnder");
        QTest::addColumn<bool>("cleared");
        // "Kat:Nr:" followed by a category number moves that category; pasted on the library root,
        // Delta becomes top level and the clipboard is emptied.
        QTest::newRow("onto the library root") << "Kat:Nr:<delta>" << "root" << "root" << true;
        // The remaining rows are refused and keep the clipboard: pasting onto itself or the CD
        // images root, a number with no category, a CD key, a missing "Nr:", a signed number, a
        // lower-case prefix.
        QTest::newRow("onto itself") << "Kat:Nr:<delta>" << "delta" << "rock" << false;
        QTest::newRow("onto the CD images root") << "Kat:Nr:<delta>" << "cdroot" << "rock" << false;
        QTest::newRow("category gone") << "Kat:Nr:99999" << "pop" << "rock" << false;
        QTest::newRow("CD image key") << "Kat:CD:<image>" << "pop" << "rock" << false;
        QTest::newRow("key without Nr:") << "Kat:<delta>" << "pop" << "rock" << false;
        QTest::newRow("signed number") << "Kat:Nr:+<delta>" << "pop" << "rock" << false;
        QTest::newRow("prefix in lower case") << "kat:Nr:<delta>" << "pop" << "rock" << false;
    }
    // clang-format on

    void pasteCategory()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, node);
        QFETCH(QString, deltaUnder);
        QFETCH(bool, cleared);
        const QString text = withRows(clipboard);
        QGuiApplication::clipboard()->setText(text);
        press(node);
        main().mnuKatPaste_Click();
        QCOMPARE(parentOf(delta), deltaUnder);
        QCOMPARE(QGuiApplication::clipboard()->text(), cleared ? QString() : text);
    }

    // clang-format off
    void dropEntries_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("filed"); // song, wave, site afterwards
        QTest::addColumn<int>("imageTracks");
        QTest::addColumn<QString>("selected"); // the node selected afterwards

        const QStringList unmoved{"rock", "rock", "rock"};
        // Only the selected song and site move; wave, not selected, stays in Rock.
        QTest::newRow("onto a category") << "lstFiles" << "pop" << QStringList{"pop", "rock", "pop"} << 1 << "pop";
        // Dropping wave onto the image adds a second track and leaves every category unchanged.
        QTest::newRow("onto a CD image") << "lstFiles" << "image" << unmoved << 2 << "image";
        QTest::newRow("onto the library root") << "lstFiles" << "root" << unmoved << 1 << "rock";
        QTest::newRow("onto the CD images root") << "lstFiles" << "cdroot" << unmoved << 1 << "rock";
        // Only a drop from the source named exactly "lstFiles" is taken; any other name, including
        // the tree's own or an empty one, changes nothing, and Rock stays selected.
        QTest::newRow("a foreign name") << "KatFiles:mp3<song>" << "pop" << unmoved << 1 << "rock";
        QTest::newRow("the tree's own name") << "treKategorie" << "pop" << unmoved << 1 << "rock";
        QTest::newRow("no name") << "" << "pop" << unmoved << 1 << "rock";
    }
    // clang-format on

    void dropEntries()
    {
        QFETCH(QString, source);
        QFETCH(QString, node);
        QFETCH(QStringList, filed);
        QFETCH(int, imageTracks);
        QFETCH(QString, selected);
        press(QStringLiteral("rock"));
        // The node click fills the file list with Rock's entries so they can be selected.
        main().treKategorie_NodeClick(main().treKategorie->currentItem());
        // The image gets wave, the CD-ready track, while categories get song and site.
        selectFiles(node == QLatin1String("image") ? QStringList{"wave"} : QStringList{"song", "site"});
        // The drag from the file list takes its selection when it starts.
        delete BuildFileListDrag(main()).data;
        // The drop goes through the tree's handler with the source's name and the target node's
        // centre.
        main().treKategorie_OLEDragDrop(withRows(source), posOf(node));

        QCOMPARE((QStringList{filedIn("Files", song), filedIn("Files", wave), filedIn("Links", site)}), filed);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM CDFiles WHERE CDNr=?"), {image}).toInt(), imageTracks);
        QCOMPARE(ItemKey(main().treKategorie->currentItem()), keyOf(selected));
        if (selected == QLatin1String("pop")) {
            QCOMPARE(library().currentCategory, pop);
            // Pop then lists the two moved entries, song and site.
            QCOMPARE(main().lstFiles->rowCount(), 2);
        } else if (selected == QLatin1String("image")) {
            QCOMPARE(cdImageState().ShownCDNr, image);
            // The image then shows its two tracks.
            QCOMPARE(main().lstFiles->rowCount(), 2);
        }
    }

    // A drop that overfills an archived image opens the CD-full window over
    // that image; the CD pane keeps showing the current CD's name and times.
    void dropOverfillingImageKeepsPane()
    {
        // Song, already on the image, is given a long time so that adding wave overfills the
        // image.
        run(QStringLiteral("UPDATE Files SET \"Time\"=? WHERE Nr=?"), {4440000, song});
        addTrack(CurrentCDNr, wave, 1);
        // The pane is loaded from the current CD first, giving the baseline read just below.
        main().LoadControls();
        QCOMPARE(main().lblInfo[1]->text(), QStringLiteral("00:01"));
        bool fullShown = false;
        // The responder clicks OK on the CD-full window and records that it appeared; other
        // windows are left alone.
        setModalResponder([&fullShown](QWidget *shown) {
            auto *full = qobject_cast<frmCDVoll *>(shown);
            fullShown = full != nullptr;
            if (full)
                full->OKButton->click();
            return 0;
        });
        press(QStringLiteral("rock"));
        main().treKategorie_NodeClick(main().treKategorie->currentItem());
        selectFiles({QStringLiteral("wave")});
        delete BuildFileListDrag(main()).data;
        main().treKategorie_OLEDragDrop(QStringLiteral("lstFiles"), posOf(QStringLiteral("image")));

        QVERIFY(fullShown);
        // After OK the track is still added, leaving the image with two tracks.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM CDFiles WHERE CDNr=?"), {image}).toInt(), 2);
        // The pane still shows the current CD, not the image that was dropped on: its name, its
        // two times and its single row.
        QCOMPARE(main().lblInfo[0]->text(), LoadText(2026));
        QCOMPARE(main().lblInfo[1]->text(), QStringLiteral("00:01"));
        QCOMPARE(main().lblInfo[2]->text(), QStringLiteral("73:59"));
        QCOMPARE(main().lstBrenner->rowCount(), 1);
    }

    // clang-format off
    void dropCategory_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("parent"); // of the moved category afterwards
        QTest::newRow("under another category") << "rock" << "pop" << "pop";
        QTest::newRow("onto the library root") << "delta" << "root" << "root";
        // Moving Rock into Delta, its own child, is refused, so Rock stays at top level.
        QTest::newRow("into its own subtree") << "rock" << "delta" << "root";
        QTest::newRow("onto itself") << "delta" << "delta" << "rock";
        // Drops onto the category itself or onto an image leave Delta under Rock.
        QTest::newRow("onto a CD image") << "delta" << "image" << "rock";
        // The default category cannot be moved and stays at top level.
        QTest::newRow("the default category") << "one" << "pop" << "root";
    }
    // clang-format on

    void dropCategory()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        QFETCH(QString, parent);
        // The dragged category is set as the current item directly; the drop handler takes it as
        // the category being moved.
        main().treKategorie->setCurrentItem(FindNode(main().treKategorie, keyOf(moved)));
        main().treKategorie_DragDrop(main().treKategorie, posOf(target));
        QCOMPARE(parentOf(number(moved)), parent);
        QTreeWidgetItem *node = FindNode(main().treKategorie, keyOf(moved));
        QVERIFY(node);
        // The tree node moves as well, under its new parent's node.
        QCOMPARE(ItemKey(node->parent()), keyOf(parent));
    }
};

QTEST_MAIN(tst_TreeCommands)
#include "tst_treecommands.moc"
