#include "ui/library/libraryviews.h"

#include "core/debuglog.h"
#include "core/texts.h"
#include "library/categoryhits.h"
#include "library/hitcollection.h"
#include "library/librarydates.h"
#include "library/librarystate.h"
#include "library/sizetext.h"
#include "library/textcollation.h"
#include "library/unreachablefiles.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"
#include "ui/core/sparecolumn.h"
#include "ui/library/synchviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

struct ColumnHeader {
    qint16 text; // 0: keep the header
    bool shown;
};

// Columns 1..4 of each view; their widths follow the contents, the first
// column taking the room left.
const ColumnHeader LinkHeaders[] = {{4071, true}, {4040, true}, {4072, true}, {0, false}};
const ColumnHeader FileHeaders[] = {{4069, true}, {4070, true}, {5373, true}, {0, true}};

// Seven columns; the 4th column's header comes from the window's design.
void prepareColumns(QTreeWidget *list)
{
    if (list->columnCount() >= FileListColumns)
        return;
    list->setColumnCount(FileListColumns);
    list->headerItem()->setText(3, LoadText(5078));
    for (int column : {KeyColumn, PathColumn, TimeColumn})
        list->setColumnHidden(column, true);
}

void setHeaders(QTreeWidget *list, int view)
{
    const ColumnHeader *headers = view == 3 ? LinkHeaders : FileHeaders;
    for (int column = 0; column < 4; ++column) {
        if (headers[column].text)
            list->headerItem()->setText(column, LoadText(headers[column].text));
        list->setColumnHidden(column, !headers[column].shown);
    }
}

// What every item of one fill shares, made once per fill: the three item
// images, the number format of the size column and the volumes.
struct FillContext {
    QIcon mp3 = ListIcon(QStringLiteral("mp3"));
    QIcon wav = ListIcon(QStringLiteral("wav"));
    QIcon link = ListIcon(QStringLiteral("link"));
    QLocale sizes = MegabytesLocale();
    UnavailableFiles unavailable;
};

// An entry kept while its volume is not mounted is greyed, with a tip.
void showUnavailable(QTreeWidgetItem *item)
{
    const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < item->columnCount(); ++column)
        item->setForeground(column, grey);
    item->setToolTip(0, LoadText(8023));
}

void setImage(QTreeWidgetItem *item, const QIcon &icon, const QString &key)
{
    item->setIcon(0, icon);
    item->setData(0, ItemImageRole, key);
}

QTreeWidgetItem *soundItem(const HitSound &sound, FillContext &context)
{
    const QString key = sound.GetKey();
    auto *item = new QTreeWidgetItem(QStringList{sound.Title(), sound.GetTimeString(),
                                                 MegabytesText(sound.Size(), context.sizes), sound.Interpret(), key,
                                                 sound.path(), QString::number(sound.Time())});
    SetItemKey(item, key);
    if (sound.TypeMP3())
        setImage(item, context.mp3, QStringLiteral("mp3"));
    else
        setImage(item, context.wav, QStringLiteral("wav"));
    if (context.unavailable.unavailable(sound.path()))
        showUnavailable(item);
    return item;
}

QTreeWidgetItem *linkItem(const HitLink &link, const FillContext &context)
{
    const QString key = link.GetKey();
    auto *item =
        new QTreeWidgetItem(QStringList{link.Title(), link.URL(), ShortDateText(link.LastAccess()), QString(), key});
    SetItemKey(item, key);
    setImage(item, context.link, QStringLiteral("link"));
    return item;
}

bool viewShows(int view, const HitEntry &entry)
{
    switch (view) {
    case 0:
        return true;
    case 1:
        return entry.sound && entry.sound->TypeMP3();
    case 2:
        return entry.sound && !entry.sound->TypeMP3();
    case 3:
        return bool(entry.link);
    default:
        return false;
    }
}

QString selectedKey(QTreeWidget *list)
{
    QTreeWidgetItem *current = list->currentItem();
    if (current && current->isSelected())
        return ItemKey(current);
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : ItemKey(selected.first());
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

void FillFileList(QTreeWidget *list, int view)
{
    if (!list)
        return;
    const QString remembered = selectedKey(list);
    list->setUpdatesEnabled(false);
    // Taken out in one step: removing items one by one is quadratic.
    qDeleteAll(list->invisibleRootItem()->takeChildren());
    prepareColumns(list);
    setHeaders(list, view);

    QList<QTreeWidgetItem *> items;
    QTreeWidgetItem *reselect = nullptr;
    FillContext context;
    if (const HitCollectionPtr hits = library().colHits) {
        items.reserve(hits->Count());
        for (qsizetype i = 1, n = hits->Count(); i <= n; ++i) {
            const HitEntry entry = hits->item(i);
            if (!viewShows(view, entry))
                continue;
            QTreeWidgetItem *item = entry.sound ? soundItem(*entry.sound, context) : linkItem(*entry.link, context);
            if (!remembered.isEmpty() && ItemKey(item) == remembered)
                reselect = item;
            items.append(item);
        }
    }
    list->addTopLevelItems(items);
    GiveSpareWidthTo(list, 0);
    if (reselect) {
        list->setCurrentItem(reselect, 0, QItemSelectionModel::ClearAndSelect);
    }
    list->setUpdatesEnabled(true);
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
    if (main)
        FillFileList(main->lstFiles, main->cmbType->currentIndex());
}
