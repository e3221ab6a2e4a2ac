#include "ui/library/libraryviews.h"

#include "core/debuglog.h"
#include "core/texts.h"
#include "library/categoryhits.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "library/textcollation.h"
#include "library/unreachablefiles.h"
#include "ui/core/sparecolumn.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/synchviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>

namespace {

// The entry the list's user chose, found again in the collection after a
// reload by its key.
QString chosenKey(const FileListView *list)
{
    return list->entries()->key(list->chosenRow());
}

// The list shows colHits anew, the chosen entry selected again; the column
// widths stay.
void showEntries(FileListView *list, int view)
{
    const QString remembered = chosenKey(list);
    const HitCollectionPtr hits = library().colHits;
    EntryListModel *entries = list->entries();
    entries->showCategory(hits, view);
    // The performer column is the files' only.
    list->setColumnHidden(3, entries->showsLinks());
    if (!remembered.isEmpty() && hits) {
        const HitEntry entry = hits->item(remembered);
        if (!entry.isNull())
            list->selectRow(entries->rowOf(entry));
    }
}

} // namespace

void InitHits()
{
    FollowMissingFiles();
    LibraryState &state = library();
    state.LoadedFavorites = 0;
    state.colHits = std::make_shared<HitCollection>();
    state.currentCategory = 1;
    const QString collate = QStringLiteral(" collate ") + QLatin1String(LibraryCollation);
    state.SortOrders = {QString(),
                        QStringLiteral(" order by Title") + collate,
                        QStringLiteral(" order by \"Time\""),
                        QStringLiteral(" order by \"Size\""),
                        QStringLiteral(" order by Interpret") + collate,
                        QStringLiteral(" order by Name") + collate,
                        QStringLiteral(" order by URL") + collate,
                        QStringLiteral(" order by LastAccess") + collate,
                        QString()};
    state.SortDirections = {QStringLiteral(" asc"), QStringLiteral(" desc")};
    state.SortField = 1;
    state.SortDirection = 0;
}

void LoadHitCollection()
{
    WriteLog(QStringLiteral("LoadHitCollection"));
    LibraryState &state = library();
    if (!state.colHits)
        state.colHits = std::make_shared<HitCollection>();
    LoadCategoryHits(*state.colHits, state.currentCategory, state.SortField, state.SortDirection);
    if (frmMain *main = MainWindow())
        FillFileList(main->lstFiles, main->cmbType->currentIndex());
}

void FillFileList(FileListView *list, int view)
{
    if (!list)
        return;
    showEntries(list, view);
    GiveSpareWidthTo(list, 0);
}

void ApplyColumnClick(int column, int view)
{
    if (column < 1 || column > 4)
        return;
    LibraryState &state = library();
    const qint16 candidate = qint16(view == 3 ? column + 4 : column);
    if (candidate == state.SortField) {
        state.SortDirection = qint16(1 - state.SortDirection);
    } else {
        state.SortField = candidate;
        state.SortDirection = 0;
    }
    // The entries already read are sorted where they are; only a sort of the
    // links goes back to the library.
    frmMain *main = MainWindow();
    if (!state.colHits || !SortCategoryHits(*state.colHits, state.SortField, state.SortDirection)) {
        LoadHitCollection();
        return;
    }
    // The same entries in another order: the column widths still fit them.
    if (main)
        showEntries(main->lstFiles, main->cmbType->currentIndex());
}
