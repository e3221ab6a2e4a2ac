// The view filter: the type combo and the four Melodarium menu items.
#include "ui/mainwindow/mainwindow.h"

#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "ui/core/viewselection.h"
#include "ui/library/libraryviews.h"
#include "ui/library/links.h"

#include <QAction>
#include <QComboBox>

void frmMain::cmbType_Click()
{
    WaitTimer();
    const int index = cmbType->currentIndex();
    for (int i = 0; i < 4; ++i)
        Menus.mnuHitItems[size_t(i)]->setChecked(i == index);
    ActivePane = lstFiles;
    const HitCollectionPtr hits = library().colHits;
    // Entries the new view hides lose their selection, so no command acts
    // on entries the user cannot see.
    if (hits) {
        for (const HitSoundPtr &sound : hits->EnumSounds())
            sound->setSelected(false);
        for (const HitLinkPtr &link : hits->EnumLinks())
            link->setSelected(false);
    }
    FillFileList(lstFiles, index);
    LoadFavorites();
    if (hits)
        hits->SynchronizeSelection(ViewSelection(lstFiles));
}

void frmMain::mnuHit_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    for (int i = 0; i < 4; ++i)
        Menus.mnuHitItems[size_t(i)]->setChecked(i == index);
    if (cmbType->currentIndex() == index) {
        cmbType_Click();
        return;
    }
    // Setting the combo runs the filter once, through its own signal.
    cmbType->setCurrentIndex(index);
}
