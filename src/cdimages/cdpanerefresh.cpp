#include "cdimages/cdpanerefresh.h"

#include "cdimages/cdcombo.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdtrackitems.h"
#include "core/debuglog.h"
#include "core/sparecolumn.h"
#include "library/hitsoundcollection.h"

#include <QTreeWidget>

HitSoundCollection &CDPaneTracks()
{
    CDImageState &state = cdImageState();
    if (!state.CDTracks)
        state.CDTracks = std::make_shared<HitSoundCollection>();
    return *state.CDTracks;
}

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
    LoadImageTracks(CDPaneTracks(), SelectedCDNr(), "LoadCDTracks");
}

void FillCDTrackList(QTreeWidget *list, HitSoundCollection &tracks, qint32 cdNr)
{
    if (!list)
        return;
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
    cdImageState().TargetCDTotal = total;
    list->setUpdatesEnabled(true);
}

void RefreshCDPane()
{
    Q_EMIT cdImageService().paneRefreshRequested();
}
