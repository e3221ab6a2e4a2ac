/*
 * Connects the main window's CD commands to the burning and image layers. burnCD gathers the
 * selected image's tracks, combo name and number and hands them to runBurnJob, with ShowBurnJob as
 * the progress view and the image's own burn level. CD_Speichern saves the CD pane's list under a
 * typed or asked-for name, reloads the main window's controls and reselects the stored image in
 * the combo. UseBurnedImageWindow points the burned-image window's save and changed callbacks at
 * CD_Speichern and at the main window's LoadControls.
 */
#include "ui/burning/burncommand.h"

#include "burning/burncd.h"
#include "burning/burnjob.h"
#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdimagestore.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "ui/burning/burnprogresswindow.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/cdimages/cdimagecommands.h"
#include "ui/cdimages/cdpanelists.h"
#include "ui/core/windowroutines.h"
#include "ui/mainwindow/mainwindow.h"

#include <QComboBox>

constexpr int ImageNameMaxChars = 59;

void burnCD()
{
    frmMain *main = MainWindow();
    // Tracks are loaded before cdImageState().CDTracks is read; when it holds nothing, the job is
    // still started, with an empty track list.
    LoadCDTracks();
    QList<BurnTrack> tracks;
    if (const auto &sounds = cdImageState().CDTracks)
        tracks = BurnTracksOf(*sounds);
    // Without a main window or its combo the disc name stays empty.
    const QString name = main && main->cmbCDs ? main->cmbCDs->currentText() : QString();
    const qint32 nr = SelectedCDNr();
    // The level comes from the options of the same image number that is passed as the job's image.
    runBurnJob(tracks, name, main, nr, ShowBurnJob, cdImageService().options(nr).level);
}

QString CD_Speichern(const QString &name)
{
    const QString key = SelectedCDKey();
    if (key.isEmpty())
        return QString();
    frmMain *main = MainWindow();
    // The current CD, or a missing main window, suggests no name; any other image suggests the
    // combo's text.
    const QString defaultName = CDKeyNumber(key) == CurrentCDNr || !main ? QString() : main->cmbCDs->currentText();
    QString result = name;
    if (result.isEmpty()) {
        // The answer is limited to ImageNameMaxChars (59) characters.
        result = ShowInput(LoadText(4087), LoadText(4088), defaultName, ImageNameMaxChars);
        // Cancel ends the command: an archived image is not saved again.
        if (appState().CancelFlag)
            return QString();
    }
    if (result.isEmpty())
        return QString();
    // A refused or failed save leaves everything as it was.
    if (!SaveCDImage(result))
        return QString();
    if (main)
        main->LoadControls();
    // The image is stored under the cleaned name, not the typed one.
    const QString saved = CleanImageName(result);
    // If the cleaned name isn't found, or no combo entry has that number, the pane is not
    // refreshed, but the name is still returned.
    const std::optional<qint32> nr = CDImagesDb::imageNrByName(saved);
    if (nr && SelectCDComboByNr(*nr))
        RefreshCDPane();
    return saved;
}

void UseBurnedImageWindow()
{
    BurnedImageWindow &window = burnedImageWindow();
    window.saveCurrentCD = [] { return CD_Speichern(QString()); };
    window.imagesChanged = [] {
        if (frmMain *main = MainWindow())
            main->LoadControls();
    };
}
