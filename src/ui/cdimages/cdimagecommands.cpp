/*
 * Window commands on stored CD images. Each reads the CD combo's selection or a tree node's key,
 * cleans names with CleanImageName, and makes the change through the CD image service. The working
 * compilation (CurrentCDNr) is handled apart from the rest: its own name is refused as a save
 * target, renaming it saves its tracks under the new name, and saving while it is selected empties
 * it and clears CDBurnedFlag.
 */
#include "ui/cdimages/cdimagecommands.h"

#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "cdimages/cdimagestore.h"
#include "cdimages/cdpanerefresh.h"
#include "cdimages/imagekeys.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/librarydates.h"
#include "ui/cdimages/cdcombo.h"
#include "ui/core/itemkeys.h"
#include "ui/core/windowroutines.h"

#include <QDate>
#include <QListWidget>
#include <QTreeWidget>

namespace {

bool confirm(qint16 question, qint16 title)
{
    // Only an Ok answer confirms; Cancel or closing the box counts as no.
    return MessageBox(LoadText(question), MsgButtons::OkCancel, MsgIcon::Question, LoadText(title)) == MsgAnswer::Ok;
}

QString today()
{
    return LibraryDateText(QDate::currentDate());
}

} // namespace

void ListCDImages(QListWidget *list)
{
    if (!list)
        return;
    list->clear();
    for (const CDImageRow &row : LibraryDb::cdImages()) {
        auto *item = new QListWidgetItem(row.Name, list);
        // The item's text is the name, and the image Nr rides in Qt::UserRole.
        item->setData(Qt::UserRole, row.Nr);
    }
}

bool SaveCDImage(const QString &name)
{
    const QString cleaned = CleanImageName(name);
    // A name that cleans to nothing is refused without a message.
    if (cleaned.isEmpty())
        return false;
    CDImageState &state = cdImageState();
    // The current CD is the working compilation, not an archive: saving onto
    // it would copy the pane over itself and then empty it.
    if (CDImagesDb::imageNrByName(cleaned) == CurrentCDNr) {
        MessageBox(LoadText(5365));
        return false;
    }
    // True when the combo shows the working compilation; saveImage is then told to empty it after
    // saving.
    const bool emptyCurrent = SelectedCDKey() == CDComboKey(CurrentCDNr);
    // The burn date is today only when CDBurnedFlag is set, and empty otherwise.
    const QString date = state.CDBurnedFlag ? today() : QString();
    // The saved copy sounds as the image it was saved from.
    CdImageService &images = cdImageService();
    const bool saved = images
                           .saveImage(cleaned, TrackEntriesOf(CDPaneTracks()), images.options(SelectedCDNr()),
                                      state.CDBurnedFlag, date, emptyCurrent)
                           .has_value();
    // The burned flag is cleared only when the working compilation was really saved and emptied.
    if (saved && emptyCurrent)
        state.CDBurnedFlag = false;
    return saved;
}

void RemoveTracksFromCD(const QList<CDTrackPlace> &places, bool noQuestion, qint32 cdNr)
{
    if (places.isEmpty())
        return;
    // Asks with text 4090 under title 4091 unless noQuestion is set.
    if (!noQuestion && !confirm(4090, 4091))
        return;
    // A positive cdNr names the image directly, as frmCDVoll does with its own image; otherwise
    // the combo's selection is used. With no positive number the call does nothing.
    const qint32 nr = cdNr > 0 ? cdNr : SelectedCDNr();
    if (nr <= 0)
        return;
    // The trimmed image's total is what is stored now, whatever list the
    // service's listeners refilled meanwhile.
    if (!cdImageService().removeTracks(nr, places))
        return;
    // TargetCDTotal is updated only after a successful removal, and only when the image row is
    // still found.
    if (const std::optional<CDProfRow> image = CDImagesDb::imageByNr(nr))
        cdImageState().TargetCDTotal = image->Time;
}

std::optional<qint32> CreateCDImage()
{
    // Prompt 4045 with title 4046, an empty default, and input limited to ImageNameLength
    // characters.
    return CreateCDImageNamed(ShowInput(LoadText(4045), LoadText(4046), QString(), ImageNameLength));
}

void RenameCDImageFromBox(const QString &text)
{
    const QString key = SelectedCDKey();
    // No selected image or empty text leaves everything unchanged.
    if (key.isEmpty() || text.isEmpty())
        return;
    const qint32 nr = CDKeyNumber(key);
    // The working compilation is not renamed; its tracks are saved as an image under the text
    // instead.
    if (nr == CurrentCDNr) {
        SaveCDImage(text);
        return;
    }
    const QString name = CleanImageName(text);
    if (nr > 0)
        cdImageService().renameImage(nr, name, false);
}

bool RenameCDImageNode(QTreeWidgetItem *node, const QString &text)
{
    const QString key = ItemKey(node);
    const qint32 nr = CDKeyNumber(key);
    // Only nodes keyed "CD:" with a positive number are renamed.
    if (!node || !key.startsWith(QLatin1String("CD:")) || nr <= 0)
        return false;
    const QString name = CleanImageName(text);
    const bool renamed = cdImageService().renameImage(nr, name, true) == CdImageService::NameResult::Done;
    // The node always shows the stored name afterwards, so a refused rename shows the old name
    // again. The key is rewritten and the combo reloaded so the combo's text matches as well.
    if (const std::optional<CDProfRow> row = CDImagesDb::imageByNr(nr))
        node->setText(0, row->Name);
    SetItemKey(node, CDImageNodeKey(nr));
    LoadCDCombo();
    return renamed;
}
