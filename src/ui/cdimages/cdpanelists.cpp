/*
 * Fills the main window's CD pane and file list from the shared CD image and library state.
 * FillCDList and LoadCDTracks put the selected image's tracks into cdImageState().CDTracks and
 * show them in lstBrenner. ShowCDTimes writes lblInfo 1 and 2 from discTimeMs of CDPaneTotal and
 * the pane's row count. ShowCDInFileList loads image ShownCDNr into colHits for lstFiles. Without
 * a main window, ShowCDInFileList and LoadCDTracks still load the state; only the display is
 * skipped.
 */
#include "ui/cdimages/cdpanelists.h"

#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagetimes.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdoptionschooser.h"
#include "ui/cdimages/cdtracklistmodel.h"
#include "ui/cdimages/cdtracklistview.h"
#include "ui/core/sparecolumn.h"
#include "ui/library/entrylistmodel.h"
#include "ui/library/filelistview.h"
#include "ui/library/libraryviews.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>
#include <QLabel>

namespace {

void setLabel(int index, const QString &text)
{
    // Without a main window no label is set.
    if (frmMain *main = MainWindow())
        main->lblInfo[size_t(index)]->setText(text);
}

} // namespace

void FillCDList(CDTrackListView *list)
{
    frmMain *main = MainWindow();
    // Only the main window's own lstBrenner is filled; any other view is ignored.
    if (!list || !main || list != main->lstBrenner)
        return;
    CDPaneTracks();
    list->showImage(cdImageState().CDTracks, SelectedCDNr());
    CDImageState &state = cdImageState();
    // ShowCDTimes reads CDPaneTotal, so it is copied from TargetCDTotal first.
    state.CDPaneTotal = state.TargetCDTotal;
    // The name label shows at most 59 characters of the combo's text.
    setLabel(0, main->cmbCDs->currentText().left(59));
    main->cdOptions->showImage(SelectedCDNr());
    ShowCDTimes();
}

void LoadCDTracks()
{
    LoadImageTracks(CDPaneTracks(), SelectedCDNr(), "LoadCDTracks");
    if (frmMain *main = MainWindow())
        main->lstBrenner->tracks()->show(cdImageState().CDTracks);
}

void ShowCDTimes()
{
    frmMain *main = MainWindow();
    // Without a main window the row count passed is 0.
    const qint64 total = cdImageService().discTimeMs(SelectedCDNr(), cdImageState().CDPaneTotal,
                                                     main ? main->lstBrenner->rowCount() : 0);
    setLabel(1, MsToTimeString(total));
    setLabel(2, RemainingTimeText(total));
}

void ShowCDInFileList()
{
    LibraryState &lib = library();
    // colHits is created on first use and is cleared before each load.
    if (!lib.colHits)
        lib.colHits = std::make_shared<HitCollection>();
    HitCollection &hits = *lib.colHits;
    hits.Clear();
    LoadImageTracks(hits.Sounds, cdImageState().ShownCDNr, "ShowCDInFileList");
    frmMain *main = MainWindow();
    if (!main)
        return;
    main->lstFiles->entries()->showImage(lib.colHits);
    // Column 3 is shown, and spare width goes to column 0.
    main->lstFiles->setColumnHidden(3, false);
    GiveSpareWidthTo(main->lstFiles, 0);
}
