/*
 * Keeps the main window's favourites menu in step with LinksDb, and opens or renames file-list
 * entries. Menu entries are found by the object name "mnuFavorit_<n>". Entry 0 is the lasting
 * remove-all entry, and entries 1..n are rebuilt on every LoadFavorites call. Each entry calls
 * mnuFavorit_Click with its own index. Renaming a link calls LoadFavorites afterwards so the menu
 * shows the new name.
 */
#include "ui/library/links.h"

#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/libraryservice.h"
#include "library/librarystate.h"
#include "library/linksdb.h"
#include "platform/shellopen.h"
#include "ui/mainwindow/favoritesmenu.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/scanoffer.h"

#include <QAction>
#include <QMenu>

namespace {

void logFailure(const char *procedure)
{
    WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(QLatin1String(procedure)).arg(LinksDb::lastError()));
}

QString favoriteName(int index)
{
    return QStringLiteral("mnuFavorit_%1").arg(index);
}

// Entry 0 is made once; it deletes all favourites.
QAction *removeAllEntry(QMenu *menu, frmMain *main)
{
    // Only direct children are searched by name, so repeated calls reuse entry 0 instead of adding
    // another.
    if (auto *entry = menu->findChild<QAction *>(favoriteName(0), Qt::FindDirectChildrenOnly))
        return entry;
    auto *entry = new QAction(LoadText(5298), menu);
    entry->setObjectName(favoriteName(0));
    menu->addAction(entry);
    QObject::connect(entry, &QAction::triggered, main, [] { mnuFavorit_Click(0); });
    return entry;
}

} // namespace

void LoadFavorites()
{
    frmMain *main = MainWindow();
    if (!main || !main->Menus.mnuFavoriten)
        return;
    QMenu *menu = main->Menus.mnuFavoriten;
    QAction *removeAll = removeAllEntry(menu, main);
    // Every run-time entry goes, however many the count says were loaded.
    const QList<QAction *> entries = menu->actions();
    for (QAction *entry : entries) {
        // Entries are removed by name prefix rather than by LoadedFavorites, so stale entries go
        // even if the count is off; deleting a QAction also takes it out of the menu.
        if (entry != removeAll && entry->objectName().startsWith(QLatin1String("mnuFavorit_")))
            delete entry;
    }
    qint16 &count = library().LoadedFavorites;
    count = 0;
    for (const QString &target : LinksDb::favoriteTargets()) {
        // The count is raised before it is used, so the first favourite is entry 1 and never
        // collides with entry 0.
        ++count;
        // The caption shows '&' itself; the entry keeps the stored text.
        auto *entry = new QAction(QString(target).replace(QLatin1Char('&'), QLatin1String("&&")), menu);
        entry->setObjectName(favoriteName(count));
        entry->setData(target);
        menu->addAction(entry);
        // The index is copied into the lambda; capturing count would give every entry the final
        // count.
        const int index = count;
        QObject::connect(entry, &QAction::triggered, main, [index] { mnuFavorit_Click(index); });
    }
    removeAll->setEnabled(count > 0);
}

void OpenLink(const QString &name, const QString &path)
{
    frmMain *main = MainWindow();
    // Acts only for a link (empty path) and only while the main window is visible.
    if (!path.isEmpty() || !main || !main->isVisible())
        return;
    const std::optional<qint32> nr = LinksDb::linkNrByName(name);
    if (!nr)
        return;
    // A missing URL becomes an empty string, and ShellOpenUrl decides about it.
    const QString url = LinksDb::linkUrl(*nr).value_or(QString());
    if (!ShellOpenUrl(url)) {
        WriteLog(QStringLiteral("OpenLink: cannot open ") + url);
        MessageBox(LoadText(4048), MsgButtons::Ok, MsgIcon::None, LoadText(1001));
        return;
    }
    // The current category is saved before ShowFrmNet and put back after it, so it stays the one
    // shown when the link was opened.
    const qint32 category = library().currentCategory;
    ShowFrmNet();
    // The list shows the new last access through the library's signal.
    library().currentCategory = category;
    // If recording the visit fails, the file list is reloaded directly.
    if (!libraryService().markLinkOpened(*nr))
        main->ListFiles_Load();
}

void RenameEntry(const QString &oldText, const QString &newText, const QString &path)
{
    if (newText.isEmpty())
        return;
    // A file's title is stored by path; favourites are not touched and the menu is not rebuilt.
    if (!path.isEmpty()) {
        if (!LinksDb::renameFileTitle(path, newText))
            logFailure("RenameEntry");
        return;
    }
    // If renameLink fails, the favourite target is not renamed; either failure gives one log line,
    // and the menu is rebuilt in any case.
    if (!LinksDb::renameLink(oldText, newText) || !LinksDb::renameFavoriteTarget(oldText, newText))
        logFailure("RenameEntry");
    LoadFavorites();
}
