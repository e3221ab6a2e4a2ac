/*
 * Carries out the scan, list and search commands against the library. Each command checks its
 * words, opens the library with OpenLibrary, and writes one record per result through output();
 * scan checks its folders before opening. listCategories builds a parent-to-children multi-map,
 * and listTree walks it depth first, indenting each level. listCategory writes one category's
 * files and then its links. ScanCommand runs SynchLibrary, then ScanFolder for each folder with
 * live progress. SearchCommand chooses a search field from the options.
 */
#include "cli/clitexts.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/lookup.h"
#include "cli/output.h"
#include "cli/records.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/inputchecks.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/librarydb.h"
#include "library/librarywindowsdb.h"
#include "library/scanjob.h"
#include "library/synchdatabase.h"
#include "library/textcollation.h"

#include <QDir>
#include <QFileInfo>
#include <QMultiMap>
#include <QSet>

namespace {

// A minimum size option, checked as the update window checks its box (the
// same messages); the setting's value when the option is not given.
bool minimumSize(const Arguments &arguments, const QString &option, qint32 maximum, qint32 &value)
{
    // An absent option leaves value as it was and succeeds. A given one must pass CheckNumberText
    // within 0 to maximum; otherwise false is returned, which the caller turns into a usage error.
    if (!arguments.values.contains(option))
        return true;
    QString text = arguments.values.value(option);
    if (!CheckNumberText(text, 0, maximum))
        return false;
    value = text.toInt();
    return true;
}

QString titleOrder()
{
    // Nr breaks ties between equal titles, so files with the same title always come out in number
    // order.
    return QStringLiteral(" ORDER BY Title COLLATE %1, Nr").arg(QLatin1String(LibraryCollation));
}

// Records each child of parent in multi-map order, then recurses one level deeper, indenting two
// spaces per level: depth 2 gives four spaces.
void listTree(const QMultiMap<qint32, CategoryRow> &children, qint32 parent, int depth)
{
    for (const CategoryRow &row : children.values(parent)) {
        const QString name = CategoryShownName(row.Nr, row.Name);
        const qint32 files = LibraryDb::countCategoryFiles(row.Nr);
        output().record({{QStringLiteral("category"), row.Nr},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("parent"), row.Parent},
                         {QStringLiteral("files"), files}},
                        QStringLiteral("%1\t").arg(row.Nr) + QString(depth * 2, QLatin1Char(' ')) + name
                            + QStringLiteral("\t%1 ").arg(files) + LoadText(5032));
        // A category recorded as its own parent is not descended into; recursing would never end.
        if (row.Nr != parent)
            listTree(children, row.Nr, depth + 1);
    }
}

int listCategories()
{
    // The tree as the category pane shows it: category 1 first, then each
    // level by name. A category whose parent is gone shows at the top.
    QList<CategoryRow> rows = LibraryDb::categoriesByName();
    // The set is seeded with 1, so children of category 1 stay under it even when no row for 1 is
    // returned.
    QSet<qint32> numbers{1};
    for (const CategoryRow &row : std::as_const(rows))
        numbers.insert(row.Nr);
    QMultiMap<qint32, CategoryRow> children;
    // values() of a multi-map gives the last inserted first: insert backwards.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        children.insert(numbers.contains(it->Parent) ? it->Parent : 0, *it);
    CategoryRow first;
    first.Nr = 1;
    // Category 1 is inserted last under key 0, so values(0) returns it before the other top-level
    // categories.
    children.insert(0, first);
    listTree(children, 0, 0);
    return ExitOk;
}

int listCategory(qint32 category)
{
    // A category's files come first, ordered by title, and its links follow, ordered by name.
    LibraryDb::visitCategoryFiles(category, titleOrder(), [](const FileRow &file) {
        output().record(FileRecord(file), FileColumns(file).join(QLatin1Char('\t')));
    });
    LibraryDb::visitCategoryLinks(category,
                                  QStringLiteral(" ORDER BY Name COLLATE %1, Nr").arg(QLatin1String(LibraryCollation)),
                                  [](const LinkRow &link) {
                                      output().record({{QStringLiteral("link"), link.Nr},
                                                       {QStringLiteral("name"), link.Name},
                                                       {QStringLiteral("url"), link.URL},
                                                       {QStringLiteral("last_access"), link.LastAccess.trimmed()}},
                                                      QStringList{link.Name, link.URL}.join(QLatin1Char('\t')));
                                  });
    return ExitOk;
}

} // namespace

int ScanCommand(const Arguments &arguments)
{
    if (arguments.words.isEmpty())
        return MissingArguments(arguments.command);
    QStringList folders;
    // All folders are checked before the library opens, and the first missing one stops the
    // command.
    for (const QString &word : arguments.words) {
        const QString folder = QDir::cleanPath(QFileInfo(word).absoluteFilePath());
        if (!FolderExists(folder)) {
            output().message(folder + QStringLiteral(": ") + LoadText(4002));
            return ExitFailed;
        }
        folders << folder;
    }
    if (const int status = OpenLibrary(); status != ExitOk)
        return status;
    Settings &current = settings();
    // For this scan only: the settings are never written here.
    if (!minimumSize(arguments, QStringLiteral("min-mp3"), MaxMinMp3, current.minMP3)
        || !minimumSize(arguments, QStringLiteral("min-wav"), MaxMinWav, current.minWav))
        return ExitUsage;
    AppState &app = appState();
    // The flag is cleared so that an earlier cancel does not stop this scan.
    app.CancelFlag = false;
    // The update window's order: the library check, then each folder.
    SynchLibrary({});
    for (const QString &folder : std::as_const(folders)) {
        qint64 added = 0;
        // added keeps the latest count the callback reports; it stays 0 when the callback never
        // runs.
        ScanFolder(folder, [&added](const QString &at, qint64 addedSoFar) {
            added = addedSoFar;
            output().progress(at + QStringLiteral(" — ") + LoadText(CliTextFilesAdded)
                              + QStringLiteral(" %1").arg(added));
        });
        output().endProgress();
        output().record({{QStringLiteral("folder"), folder}, {QStringLiteral("added"), added}},
                        folder + QStringLiteral(": ") + LoadText(CliTextFilesAdded) + QStringLiteral(" %1").arg(added));
        // Cancel is checked after the folder's record is written, so the interrupted folder's
        // partial count is still reported.
        if (app.CancelFlag) {
            output().message(LoadText(4023));
            return ExitFailed;
        }
    }
    return ExitOk;
}

int ListCommand(const Arguments &arguments)
{
    if (arguments.words.size() > 1)
        return UsageError(LoadText(CliTextExtraArguments) + arguments.words.mid(1).join(QLatin1Char(' ')));
    if (const int status = OpenLibrary(); status != ExitOk)
        return status;
    if (arguments.words.isEmpty())
        return listCategories();
    const std::optional<qint32> category = FindCategory(arguments.words.first());
    return category ? listCategory(*category) : ExitFailed;
}

int SearchCommand(const Arguments &arguments)
{
    using LibraryWindowsDb::SearchField;
    if (arguments.words.isEmpty())
        return MissingArguments(arguments.command);
    // The words are joined with single spaces, so a search for two separate words matches the
    // phrase "a b".
    const QString key = arguments.words.join(QLatin1Char(' '));
    SearchField field = SearchField::Title;
    qint32 timeLimit = 0;
    // --time is checked first and wins when both options are given; --performer only applies
    // without it.
    if (arguments.has(QStringLiteral("time"))) {
        // The search window searches only for a time it can read as m:s.
        if (!CheckMinSecText(key))
            return UsageError(key + QStringLiteral(": ") + LoadText(5080));
        field = SearchField::Time;
        timeLimit = LibraryWindowsDb::TimeSearchLimit(key);
    } else if (arguments.has(QStringLiteral("performer"))) {
        field = SearchField::Interpret;
    }
    if (const int status = OpenLibrary(); status != ExitOk)
        return status;
    qint64 hits = 0;
    const bool ok =
        LibraryWindowsDb::searchFiles(field, key, timeLimit, [&hits](const LibraryWindowsDb::SearchHit &hit) {
            QJsonObject object = FileRecord(hit.file);
            object.insert(QStringLiteral("category_name"), CategoryShownName(hit.file.Kategorie, hit.categoryName));
            output().record(object,
                            (FileColumns(hit.file) << CategoryShownName(hit.file.Kategorie, hit.categoryName))
                                .join(QLatin1Char('\t')));
            ++hits;
        });
    // A failed search and a search with no hits both give the same message and fail.
    if (!ok || hits == 0) {
        output().message(LoadText(4028));
        return ExitFailed;
    }
    return ExitOk;
}
