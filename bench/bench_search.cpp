// The search window and the burn wizard over a generated library of 100,000
// files, each beside the bare same query through the sqlite3 C API (built-in
// LIKE and ordering, rows stepped and read). Our search is the query with its
// ORDER BY, the list filled in that order (the order it shows) and the label;
// a header click re-sorting the list is timed on a line of its own. Goals: our
// search at most 3 times the bare query for a rare key, at most 12 times for
// all rows; the wizard's opening plus Ctrl+A at most 12 times its bare query.
#include "core/messagebox.h"
#include "library/hitdatabase.h"
#include "librarybench.h"
#include "ui/burning/burnwizard.h"
#include "ui/library/searchresultlist.h"
#include "ui/library/searchwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int FileCount = 100000;
constexpr int Rounds = 3;

// Titles carry "zqx" in one file of 1000 and "Live" in one of 10; every
// file is shorter than 89:59.
void addLibrary()
{
    Transaction transaction(HitDB());
    QSqlQuery insert(HitDB());
    insert.prepare("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, Size, Time, Info)"
                   " VALUES (?, ?, -1, 1, ?, ?, ?, '')");
    for (int i = 0; i < FileCount; ++i) {
        QString title = QString("Song %1 %2").arg((i * 7919) % FileCount).arg(i);
        if (i % 1000 == 7)
            title += " zqx";
        else if (i % 10 == 3)
            title += " Live";
        insert.bindValue(0, title);
        insert.bindValue(1, QString("/music/folder%1/f%2.mp3").arg(i % 200).arg(i));
        insert.bindValue(2, QString("Artist %1").arg(i % 997));
        insert.bindValue(3, 3000000 + (i * 31) % 5000000);
        insert.bindValue(4, 120000 + (i * 53) % 240000);
        insert.exec();
    }
    transaction.commit();
}

double bestOf(const std::function<void()> &run)
{
    double best = 1e30;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

// The bare query: prepared, bound, every row stepped and its columns read.
// A parameter that is a number is bound as one.
double bareQuery(const QString &path, const char *sql, const QByteArray &parameter, int *rows)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    const double ms = bestOf([&] {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        bool number = false;
        const int value = parameter.toInt(&number);
        if (number)
            sqlite3_bind_int(statement, 1, value);
        else if (!parameter.isNull())
            sqlite3_bind_text(statement, 1, parameter.constData(), int(parameter.size()), SQLITE_STATIC);
        int count = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                sqlite3_column_text(statement, c);
            ++count;
        }
        sqlite3_finalize(statement);
        *rows = count;
    });
    sqlite3_close(db);
    return ms;
}

const char *const BareSearch = "SELECT f.Nr, f.Title, f.Path, f.TypeMP3, f.Kategorie, f.Interpret, f.Size, f.Time,"
                               " f.Info, k.Name FROM Files f LEFT JOIN Kategories k ON k.Nr = f.Kategorie"
                               " WHERE f.Title LIKE ? ESCAPE '\\' ORDER BY f.Title";
const char *const BareTime = "SELECT f.Nr, f.Title, f.Path, f.TypeMP3, f.Kategorie, f.Interpret, f.Size, f.Time,"
                             " f.Info, k.Name FROM Files f LEFT JOIN Kategories k ON k.Nr = f.Kategorie"
                             " WHERE f.Time < ? ORDER BY f.Time DESC";
const char *const BareWizard = "SELECT * FROM Files WHERE Kategorie=1";

struct Case {
    const char *name;
    int option;
    QString key;
    const char *bareSql;
    QByteArray bareParameter;
    double goal;
};

void report(const char *name, double ours, double bare, int rows, double goal)
{
    bench::ratioRow(QStringLiteral("search, %1, %2 rows").arg(QLatin1String(name)).arg(rows), ours, "raw sqlite3", bare,
                    goal, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The wizard warns about a selection beyond 74 minutes: answered at once.
    setMessageBoxResponder([](const MessageBoxCall &) { return MsgAnswer::Ok; });
    const QString folder = bench::scratchFolderArgument(argc, argv);
    if (folder.isEmpty())
        return 2;
    if (!bench::openFreshLibrary(folder))
        return 1;
    addLibrary();
    const QString database = HitDatabasePath();
    // The library is held exclusively: the bare queries run while it is closed.
    CloseHitDatabase();

    const std::vector<Case> cases{
        {"title, rare (0.1%)", 0, "zqx", BareSearch, "%zqx%", 3.0},
        {"title, common (10%)", 0, "Live", BareSearch, "%Live%", 12.0},
        {"time 89:59 (all)", 2, "89:59", BareTime, QByteArray::number(89 * 60000 + 59000 + 1000), 12.0},
    };
    std::vector<double> bare;
    std::vector<int> bareRows;
    for (const Case &c : cases) {
        int rows = 0;
        bare.push_back(bareQuery(database, c.bareSql, c.bareParameter, &rows));
        bareRows.push_back(rows);
    }
    int wizardRows = 0;
    const double bareWizard = bareQuery(database, BareWizard, QByteArray(), &wizardRows);

    if (!OpenHitDatabase())
        return 1;
    frmSerch search;
    search.show();
    app.processEvents();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        search.Option1[size_t(c.option)]->click();
        search.txtParameter->setText(c.key);
        const double ours = bestOf([&] {
            search.cmdSearch_Click();
            app.processEvents();
        });
        const int rows = search.lstFiles->model()->rowCount();
        if (rows != bareRows[i])
            std::printf("%s: %d rows, the bare query %d\n", c.name, rows, bareRows[i]);
        report(c.name, ours, bare[i], rows, c.goal);
    }
    const double resort = bestOf([&] {
        search.lstFiles_ColumnClick(frmSerch::TitleCol);
        app.processEvents();
    });
    std::printf("%-22s rows %6d  header click re-sorting the list: %.1f ms\n", "title column click",
                int(search.lstFiles->model()->rowCount()), resort);
    // Opening and Ctrl+A are timed; closing the window (freeing its rows) is not.
    double wizard = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<frmBrennWiz>();
        window->lstBrenner->selectAll();
        window->lstBrenner_Click();
        wizard = std::min(wizard, clock.nsecsElapsed() / 1e6);
        wizardRows = window->lstBrenner->model()->rowCount();
    }
    report("burn wizard open + Ctrl+A", wizard, bareWizard, wizardRows, 12.0);
    CloseHitDatabase();
    return 0;
}
