// Category operations on a large library (100,000 files, 2,000 categories,
// 500 CD images) against the same statements run through raw sqlite3 in one
// transaction on a copy of the library file.
// Usage: bench_categories <work folder>
#include "core/messagebox.h"
#include "figures.h"
#include "library/categories.h"
#include "library/hitcollection.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/library/categoryactions.h"
#include "ui/library/categorytree.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QVariant>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Sizes of the generated library; build() creates ImageCount - 1 images, and its category loop
// stops once 2000 categories are counted.
constexpr int FileCount = 100000;
constexpr int CategoryCount = 2000;
constexpr int ImageCount = 500;

// Categories: 1..25 default; "Big" (26) holds a subtree of 9 with 50,000
// files; chains P1/A/B/C and P2/A/B/C for the merge; "Sel" holds the 1,000
// files of the deletion; the rest are spread at random.
struct Layout {
    // Ids of the categories that the timed operations and the raw reference act on, filled by
    // build().
    qint32 big = 0, p1 = 0, p2 = 0, a1 = 0, sel = 0;
};

// q must be prepared with the name and parent placeholders; the new row's Nr comes from
// lastInsertId, which reads as 0 when no insert took place.
qint32 addCategory(QSqlQuery &q, const QString &name, qint32 parent)
{
    q.bindValue(0, name);
    q.bindValue(1, parent);
    q.exec();
    return q.lastInsertId().toInt();
}

Layout build()
{
    Layout l;
    Transaction transaction(HitDB());
    QSqlQuery cat(HitDB());
    cat.prepare(QStringLiteral("INSERT INTO Kategories (Name, Parent, \"Size\", \"Date\", Info, Icon)"
                               " VALUES (?, ?, 0, '01/01/2024', '', '')"));
    l.big = addCategory(cat, QStringLiteral("Big"), 0);
    QList<qint32> bigTree{l.big};
    // Node i+1 hangs below bigTree[i / 2]: BigSub0 and BigSub1 below Big, BigSub2 and BigSub3
    // below BigSub0, and so on, a binary tree of nine nodes.
    for (int i = 0; i < 8; ++i)
        bigTree.append(addCategory(cat, QStringLiteral("BigSub%1").arg(i), bigTree[i / 2]));
    l.p1 = addCategory(cat, QStringLiteral("P1"), 0);
    l.p2 = addCategory(cat, QStringLiteral("P2"), 0);
    QList<qint32> chain1, chain2;
    // Both chains grow in step: A below P1 or P2, then B below that A, then C below that B.
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        chain1.append(addCategory(cat, name, chain1.isEmpty() ? l.p1 : chain1.last()));
        chain2.append(addCategory(cat, name, chain2.isEmpty() ? l.p2 : chain2.last()));
    }
    l.a1 = chain1.first();
    l.sel = addCategory(cat, QStringLiteral("Sel"), 0);
    QList<qint32> others;
    // The fixed part counts 43 (25 defaults, Big, 8 subcategories, P1, P2, 6 chain members, Sel),
    // so 1,957 Other categories bring the total to 2000.
    while (25 + 1 + 8 + 2 + 6 + 1 + others.size() < CategoryCount)
        others.append(addCategory(cat, QStringLiteral("Other%1").arg(others.size()), 0));

    QSqlQuery file(HitDB());
    file.prepare(QStringLiteral("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\","
                                " Info) VALUES (?, ?, -1, ?, '', 1, 1000, '')"));
    for (int i = 0; i < FileCount; ++i) {
        qint32 category;
        // Files 0..49,999 cycle through the nine Big nodes and 50,000..50,999 go to Sel. Files
        // 51,000..52,999 pick a chain by parity and A, B or C by i % 3, so i = 51001 (odd,
        // remainder 1) lands in P1/A/B. The rest cycle through the Others.
        if (i < 50000)
            category = bigTree[i % bigTree.size()];
        else if (i < 51000)
            category = l.sel;
        else if (i < 53000)
            category = (i % 2 ? chain1 : chain2)[i % 3];
        else
            category = others[i % others.size()];
        file.bindValue(0, QStringLiteral("t%1").arg(i));
        file.bindValue(1, QStringLiteral("/bench/t%1.mp3").arg(i));
        file.bindValue(2, category);
        file.exec();
    }
    QSqlQuery image(HitDB());
    image.prepare(QStringLiteral("INSERT INTO CDProf (Name, \"Time\", Burned, Info) VALUES (?, 0, 0, '')"));
    QSqlQuery track(HitDB());
    track.prepare(QStringLiteral("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, 0)"));
    for (int i = 0; i < ImageCount - 1; ++i) {
        image.bindValue(0, QStringLiteral("Image%1").arg(i));
        image.exec();
        const qint32 nr = image.lastInsertId().toInt();
        for (int pos = 1; pos <= 15; ++pos) {
            // The first 200 images hold the 1,000 files of "Sel" (file Nr 50001..51000).
            const qint32 fileNr = i < 200 && pos <= 5 ? 50001 + i * 5 + pos - 1 : 51001 + (i * 15 + pos) % 49000;
            track.bindValue(0, nr);
            track.bindValue(1, fileNr);
            track.bindValue(2, pos);
            track.exec();
        }
    }
    transaction.commit();
    return l;
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The reference: the same statements through raw sqlite3, one transaction.
struct Raw {
    sqlite3 *db = nullptr;
    explicit Raw(const QString &path) { sqlite3_open(path.toUtf8().constData(), &db); }
    ~Raw() { sqlite3_close(db); }
    void exec(const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Binds the values as 64-bit integers to parameters 1, 2, … in order and steps to the end,
    // discarding any rows.
    void execWith(const char *sql, std::initializer_list<qint64> values)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        int i = 1;
        for (qint64 value : values)
            sqlite3_bind_int64(stmt, i++, value);
        while (sqlite3_step(stmt) == SQLITE_ROW) { }
        sqlite3_finalize(stmt);
    }
    // Like execWith, but keeps the first column of every row.
    QList<qint64> column(const char *sql, std::initializer_list<qint64> values)
    {
        QList<qint64> out;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        int i = 1;
        for (qint64 value : values)
            sqlite3_bind_int64(stmt, i++, value);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.append(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }
};

double rawDeleteCategory(Raw &raw, qint32 root)
{
    QElapsedTimer clock;
    clock.start();
    raw.exec("BEGIN");
    // The root plus every descendant; UNION drops repeats, and k.Nr > 1 keeps category 1 out of
    // the set.
    const QList<qint64> subtree = raw.column("WITH RECURSIVE sub(Nr) AS (SELECT ? UNION SELECT k.Nr FROM Kategories k"
                                             " JOIN sub ON k.Parent = sub.Nr WHERE k.Nr > 1) SELECT Nr FROM sub",
                                             {root});
    for (qint64 nr : subtree) {
        raw.execWith("DELETE FROM Kategories WHERE Nr=?", {nr});
        raw.execWith("UPDATE Files SET Kategorie=1 WHERE Kategorie=?", {nr});
        // The favourites go before the links, since the subquery finds their keys ('lnk' followed
        // by the link Nr) through the Links rows deleted next.
        raw.execWith("DELETE FROM Favoriten WHERE \"Key\" IN (SELECT 'lnk' || Nr FROM Links WHERE Kategorie=?)", {nr});
        raw.execWith("DELETE FROM Links WHERE Kategorie=?", {nr});
    }
    raw.exec("COMMIT");
    return msSince(clock);
}

double rawMerge(Raw &raw, qint32 p2, qint32 a1)
{
    // A merges into P2/A, B into P2/A/B, C into P2/A/B/C: files, links, row.
    QElapsedTimer clock;
    clock.start();
    raw.exec("BEGIN");
    // Walks down the source chain: P1/A merges into P2's child of the same name, then P1/A's first
    // child (lowest Nr) merges into that result's child of the same name, until a category without
    // children is reached. With no same-named match, into is 0 and the walk goes on below 0.
    qint64 source = a1, target = p2;
    while (source) {
        const QList<qint64> same = raw.column(
            "SELECT Nr FROM Kategories WHERE Name = (SELECT Name FROM Kategories WHERE Nr=?) AND Parent=? AND Nr<>?",
            {source, target, source});
        const QList<qint64> kids = raw.column("SELECT Nr FROM Kategories WHERE Parent=? ORDER BY Nr", {source});
        const qint64 into = same.isEmpty() ? 0 : same.first();
        raw.execWith("UPDATE Files SET Kategorie=? WHERE Kategorie=?", {into, source});
        raw.execWith("UPDATE Links SET Kategorie=? WHERE Kategorie=?", {into, source});
        raw.execWith("DELETE FROM Kategories WHERE Nr=?", {source});
        target = into;
        source = kids.isEmpty() ? 0 : kids.first();
    }
    raw.exec("COMMIT");
    return msSince(clock);
}

double rawDeleteSelection(Raw &raw)
{
    QElapsedTimer clock;
    clock.start();
    raw.exec("BEGIN");
    QList<qint64> images;
    for (qint64 nr = 50001; nr <= 51000; ++nr) {
        // Images are gathered before their CDFiles rows go, because the deletion removes the rows
        // this lookup reads.
        for (qint64 cd : raw.column("SELECT DISTINCT CDNr FROM CDFiles WHERE FileNr=?", {nr})) {
            if (!images.contains(cd))
                images.append(cd);
        }
        raw.execWith("DELETE FROM CDFiles WHERE FileNr=?", {nr});
        raw.execWith("DELETE FROM Files WHERE Nr=?", {nr});
    }
    for (qint64 cd : images) {
        // Renumbers positions 1..n in their old order, with ties broken by rowid: an image with
        // positions 1..15 that lost 1..5 ends with 6..15 as 1..10.
        raw.execWith("UPDATE CDFiles SET Pos = (SELECT count(*) FROM CDFiles c WHERE c.CDNr = CDFiles.CDNr AND"
                     " (c.Pos < CDFiles.Pos OR (c.Pos = CDFiles.Pos AND c.rowid <= CDFiles.rowid))) WHERE CDNr=?",
                     {cd});
        // ?1 is bound once and used twice; an image left with no tracks gets Time 0 through
        // coalesce.
        raw.execWith("UPDATE CDProf SET \"Time\" = (SELECT coalesce(sum(f.\"Time\"), 0) FROM CDFiles c, Files f"
                     " WHERE c.CDNr = ?1 AND f.Nr = c.FileNr) WHERE Nr = ?1",
                     {cd});
    }
    raw.exec("COMMIT");
    return msSince(clock);
}

void report(const char *what, double ours, double reference)
{
    // Our time against raw sqlite3's in milliseconds, with 2.0 passed on as the goal ratio.
    bench::ratioRow(what, ours, "raw sqlite3", reference, 2.0, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the main window and trees can exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_categories <work folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    qputenv("QUILLORA_HOME", argv[1]);
    const QString library = folder.filePath(QStringLiteral("MP3.mdb"));
    const QString copy = folder.filePath(QStringLiteral("reference.mdb"));
    QFile::remove(library);
    QFile::remove(copy);
    // Every message box is answered Ok, so no timed call waits on a dialog.
    setMessageBoxResponder([](const MessageBoxCall &) { return MsgAnswer::Ok; });
    ::library().MissingFileWarned = true; // the bench files do not exist

    if (!OpenHitDatabase())
        return 1;
    const Layout l = build();
    CloseHitDatabase();
    // The library is closed before the copy, so the reference starts from exactly the generated
    // data; it is then reopened for our operations.
    QFile::copy(library, copy);
    if (!OpenHitDatabase())
        return 1;

    frmMain main;
    setMainWindow(&main);
    // Stopped so its timeouts cannot run inside the timed calls.
    main.MainTimer->stop();

    // A detached item, in no tree, carrying Big's key is handed to DeleteCategory.
    QTreeWidgetItem node;
    SetItemKey(&node, CategoryNodeKey(l.big));
    QElapsedTimer clock;
    clock.start();
    DeleteCategory(&node);
    const double ourDelete = msSince(clock);

    clock.restart();
    // Target first, then source: the same P2 and P1/A pair as rawMerge.
    MoveCat2Cat(QString::number(l.p2), QString::number(l.a1));
    const double ourMerge = msSince(clock);

    main.LoadControls();
    // After the controls load, Sel is made the current category and every row of lstFiles is
    // selected for deletion.
    main.treKategorie->setCurrentItem(FindNode(main.treKategorie, CategoryNodeKey(l.sel)));
    main.lstFiles->selectAll();
    clock.restart();
    DeleteSelection(main.lstFiles, false);
    const double ourSelection = msSince(clock);
    setMainWindow(nullptr);
    CloseHitDatabase();

    Raw raw(copy);
    // The raw steps run in the same order on the copy, each on what the previous one left, as ours
    // did on the library.
    report("DeleteCategory, 50,000 files", ourDelete, rawDeleteCategory(raw, l.big));
    report("MoveCat2Cat, 3-level merge", ourMerge, rawMerge(raw, l.p2, l.a1));
    report("DeleteSelection, 1,000 files/200 images", ourSelection, rawDeleteSelection(raw));
    return 0;
}
