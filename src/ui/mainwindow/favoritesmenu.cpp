/*
 * Carries out the favourites commands. Index 0 asks before removing every stored favourite, and
 * any other index opens the name kept on the matching menu entry. The link command adds or removes
 * the selected file-list link in the favourites store. Each path that touches the store ends by
 * rebuilding the menu with LoadFavorites, whether the change worked or not, and a store failure is
 * logged with the store's last error.
 */
#include "ui/mainwindow/favoritesmenu.h"

#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/linksdb.h"
#include "ui/core/itemkeys.h"
#include "ui/core/windowroutines.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/links.h"
#include "ui/mainwindow/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace {

void logFailure(const char *procedure)
{
    WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(QLatin1String(procedure)).arg(LinksDb::lastError()));
}

void deleteAllFavorites()
{
    // Nothing is asked when no favourite exists; the removal runs only after Ok, and only its
    // failure is logged.
    if (LinksDb::hasAnyFavorite()
        && MessageBox(LoadText(4047), MsgButtons::OkCancel, MsgIcon::Question, LoadText(1001)) == MsgAnswer::Ok
        && !LinksDb::removeAllFavorites())
        logFailure("mnuFavorit_Click");
    LoadFavorites();
}

} // namespace

void mnuFavorit_Click(int index)
{
    if (index == 0) {
        deleteAllFavorites();
        return;
    }
    frmMain *main = MainWindow();
    if (!main)
        return;
    // The entry keeps the favourite's name as stored; its caption shows "&" doubled.
    const QAction *entry = main->Menus.mnuFavoriten->findChild<QAction *>(QStringLiteral("mnuFavorit_%1").arg(index),
                                                                          Qt::FindDirectChildrenOnly);
    // An index with no matching entry does nothing.
    if (entry)
        OpenLink(entry->data().toString(), QString());
}

void mnuLink2Fav_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    const HitLinkPtr link = main->lstFiles->chosenEntry().link;
    if (!link)
        return;
    const QString key = link->GetKey();
    // The stored row decides, not the menu caption, which may be stale.
    const bool done =
        LinksDb::hasFavorite(key) ? LinksDb::removeFavorite(key) : LinksDb::addFavorite(key, link->Title());
    if (!done)
        logFailure("mnuLink2Fav_Click");
    LoadFavorites();
}
