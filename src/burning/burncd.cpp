#include "burning/burncd.h"

#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "burning/frmburning.h"
#include "burning/recordingengine.h"
#include "cdimages/cdcombo.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdimagestore.h"
#include "cdimages/cdpanerefresh.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "core/windowroutines.h"
#include "library/hitsoundcollection.h"
#include "library/librarydates.h"
#include "library/librarydb.h"
#include "mainwindow/frmmain.h"

#include <QComboBox>
#include <QDate>

constexpr int ImageNameMaxChars = 59;

void burnCD()
{
    frmMain *main = MainWindow();
    LoadCDTracks();
    QList<BurnTrack> tracks;
    if (const auto &sounds = cdImageState().CDTracks)
        tracks = BurnTracksOf(*sounds);
    const QString name = main && main->cmbCDs ? main->cmbCDs->currentText() : QString();
    runBurnJob(tracks, name, main, SelectedCDNr(), ShowBurnJob);
}

QList<BurnTrack> BurnTracksOf(const HitSoundCollection &sounds)
{
    QList<BurnTrack> tracks;
    for (const HitSoundPtr &sound : sounds.NewEnum())
        tracks.append({sound->path(), sound->Title(), sound->Interpret(), sound->Time(), sound->Checked()});
    return tracks;
}

void markBurnedImage()
{
    const qint32 nr = burnJob().burnedImageNr;
    if (nr <= 0)
        return;
    cdImageState().CDBurnedFlag = true;
    if (nr == CurrentCDNr) {
        // The disc image was named before the user chose the CD's name.
        const QString saved = CD_Speichern(QString());
        if (!saved.isEmpty() && Burner())
            Burner()->RenameImage(saved);
        return;
    }
    // Names can repeat: the burned image is found by its number.
    if (cdImageService().markBurned(nr, LibraryDateText(QDate::currentDate()))) {
        cdImageState().CDBurnedFlag = false;
        if (frmMain *main = MainWindow())
            main->LoadControls();
    } else {
        WriteLog(QStringLiteral("!!! markBurnedImage(%1) failed - Err = 0").arg(nr));
    }
}

QString CD_Speichern(const QString &name)
{
    const QString key = SelectedCDKey();
    if (key.isEmpty())
        return QString();
    frmMain *main = MainWindow();
    const QString defaultName = CDKeyNumber(key) == CurrentCDNr || !main ? QString() : main->cmbCDs->currentText();
    QString result = name;
    if (result.isEmpty()) {
        result = ShowInput(LoadText(4087), LoadText(4088), defaultName, ImageNameMaxChars);
        // Cancel ends the command: an archived image is not saved again.
        if (appState().CancelFlag)
            return QString();
    }
    if (result.isEmpty())
        return QString();
    // A refused or failed save leaves everything as it was.
    if (!SaveCDImage(result, main ? main->lstBrenner : nullptr))
        return QString();
    if (main)
        main->LoadControls();
    // The image is stored under the cleaned name, not the typed one.
    const QString saved = CleanImageName(result);
    const std::optional<qint32> nr = CDImagesDb::imageNrByName(saved);
    if (nr && SelectCDComboByNr(*nr))
        RefreshCDPane();
    return saved;
}
