#include "cdimages/cdpanerefresh.h"

#include "cdimages/cdcombo.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdtrackitems.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "mainwindow/frmmain.h"
#include "ui/core/sparecolumn.h"
#include "ui/library/libraryviews.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

HitSoundCollection &paneTracks()
{
    CDImageState &state = cdImageState();
    if (!state.CDTracks)
        state.CDTracks = std::make_shared<HitSoundCollection>();
    return *state.CDTracks;
}

void setLabel(int index, const QString &text)
{
    if (frmMain *main = MainWindow())
        main->lblInfo[size_t(index)]->setText(text);
}

} // namespace

void LoadImageTracks(HitSoundCollection &sounds, qint32 cdNr, const char *caller)
{
    sounds.Clear();
    WriteLog(QLatin1String(caller) + QStringLiteral(": ") + CDImagesDb::tracksStatement() + QStringLiteral(" [CDNr=")
             + QString::number(cdNr) + QLatin1Char(']'));
    CDImagesDb::visitTracks(cdNr, [&sounds](const CDTrackRow &row) {
        auto sound = std::make_shared<HitSound>();
        sound->setID(row.file.Nr);
        sound->setTitle(row.file.Title);
        sound->setPath(row.file.Path);
        sound->SetCategory(row.file.Kategorie);
        sound->setInfo(row.file.Info);
        sound->setTypeMP3(row.file.TypeMP3);
        sound->setInterpret(row.file.Interpret);
        sound->setTime(row.file.Time);
        sound->setSize(row.file.Size);
        sound->setChecked(row.Normalize);
        sound->setPosition(row.Position);
        sounds.AddSound(sound);
    });
}

void LoadCDTracks()
{
    LoadImageTracks(paneTracks(), SelectedCDNr(), "LoadCDTracks");
}

void FillCDTrackList(QTreeWidget *list, HitSoundCollection &tracks, qint32 cdNr)
{
    if (!list)
        return;
    CDImageState &state = cdImageState();
    frmMain *main = MainWindow();
    // The CD-full window fills its own list: the pane's total and labels stay
    // those of the pane's image.
    const bool pane = main && list == main->lstBrenner;
    LoadImageTracks(tracks, cdNr, "LoadCDTracks");
    list->setUpdatesEnabled(false);
    list->clear();
    if (list->columnCount() < CDListColumns)
        SetupCDTrackColumns(list, 5077);
    qint32 total = 0;
    QList<QTreeWidgetItem *> items;
    items.reserve(tracks.Count());
    for (const HitSoundPtr &sound : tracks.NewEnum()) {
        TrackItem *item = NewTrackItem(*sound, sound->GetPosString());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, sound->Checked() ? Qt::Checked : Qt::Unchecked);
        item->setText(1, sound->Title());
        item->setText(2, sound->GetTimeString());
        item->setText(3, sound->GetFileSizeString());
        item->setText(4, sound->Interpret());
        item->setText(5, QString::number(sound->GetCategory()));
        item->setText(CDFileNrColumn, QString::number(sound->ID()));
        item->setText(7, sound->path());
        item->setText(CDTimeMsColumn, QString::number(sound->Time()));
        items.append(item);
        total += sound->Time();
    }
    list->addTopLevelItems(items);
    GiveSpareWidthTo(list, 1);
    state.TargetCDTotal = total;
    if (pane) {
        state.CDPaneTotal = total;
        setLabel(0, main->cmbCDs->currentText().left(59));
        ShowCDTimes();
    }
    list->setUpdatesEnabled(true);
}

void FillCDList(QTreeWidget *list)
{
    FillCDTrackList(list, paneTracks(), SelectedCDNr());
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

void RefreshCDPane()
{
    if (frmMain *main = MainWindow())
        FillCDList(main->lstBrenner);
}
