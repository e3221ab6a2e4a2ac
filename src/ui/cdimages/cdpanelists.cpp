#include "ui/cdimages/cdpanelists.h"

#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagetimes.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdtrackitems.h"
#include "ui/core/sparecolumn.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

void setLabel(int index, const QString &text)
{
    if (frmMain *main = MainWindow())
        main->lblInfo[size_t(index)]->setText(text);
}

} // namespace

void FillCDList(QTreeWidget *list)
{
    FillCDTrackList(list, CDPaneTracks(), SelectedCDNr());
    // The CD-full window fills its own list: the pane's total and labels stay
    // those of the pane's image.
    frmMain *main = MainWindow();
    if (!list || !main || list != main->lstBrenner)
        return;
    CDImageState &state = cdImageState();
    state.CDPaneTotal = state.TargetCDTotal;
    setLabel(0, main->cmbCDs->currentText().left(59));
    ShowCDTimes();
}

void ShowCDTimes()
{
    const qint32 total = cdImageState().CDPaneTotal;
    setLabel(1, MsToTimeString(total));
    setLabel(2, RemainingTimeText(total));
}

void ShowCDInFileList()
{
    LibraryState &lib = library();
    if (!lib.colHits)
        lib.colHits = std::make_shared<HitCollection>();
    HitCollection &hits = *lib.colHits;
    hits.Clear();
    LoadImageTracks(hits.Sounds, cdImageState().ShownCDNr, "ShowCDInFileList");
    frmMain *main = MainWindow();
    if (!main)
        return;
    QTreeWidget *list = main->lstFiles;
    list->setUpdatesEnabled(false);
    list->clear();
    if (list->columnCount() < FileListColumns)
        list->setColumnCount(FileListColumns);
    QTreeWidgetItem *header = list->headerItem();
    header->setText(0, LoadText(4069));
    header->setText(1, LoadText(4070));
    header->setText(2, LoadText(5373));
    for (int column = 1; column <= 3; ++column)
        list->setColumnHidden(column, false);
    QList<QTreeWidgetItem *> items;
    items.reserve(hits.CountSounds());
    for (const HitSoundPtr &sound : hits.EnumSounds()) {
        TrackItem *item = NewTrackItem(*sound, sound->Title());
        item->setText(1, sound->GetTimeString());
        item->setText(2, sound->GetFileSizeString());
        item->setText(3, sound->Interpret());
        item->setText(4, sound->GetKey());
        item->setText(5, sound->path());
        item->setText(6, QString::number(sound->Time()));
        items.append(item);
    }
    list->addTopLevelItems(items);
    GiveSpareWidthTo(list, 0);
    list->setUpdatesEnabled(true);
}
