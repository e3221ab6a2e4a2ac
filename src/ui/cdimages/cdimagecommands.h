#pragma once

#include "cdimages/cdimageservice.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class QListWidget;
class QTreeWidgetItem;

// The window commands on stored CD images, over cdimages/cdimagestore.h.
// Each multi-row change is one transaction: an image is left either as before
// or as after.

// Every image in table order: text the name, item data (Qt::UserRole) Nr.
void ListCDImages(QListWidget *list);

// Saves the CD pane's tracks (CDPaneTracks) in their order under a name: a
// new image, or over the image of that name; saving the current CD empties
// it afterwards. The current CD's own name is refused with message 5365.
// True when saved.
bool SaveCDImage(const QString &name);

// Removes the given tracks from image cdNr (0 or less: the combo's image),
// each at its own place, through the CD image service.
void RemoveTracksFromCD(const QList<CDTrackPlace> &places, bool noQuestion, qint32 cdNr);

// Asks for a name and creates an empty image (CreateCDImageNamed). Its Nr,
// or nullopt.
std::optional<qint32> CreateCDImage();

// Renaming from the CD pane's name box: an archived image takes the text as
// its name; the current CD's tracks (the pane's) are saved under it.
void RenameCDImageFromBox(const QString &text);

// Renaming a tree node's image; refused (false, the node shows the stored
// name again) when another image has that name or nothing is left of it.
bool RenameCDImageNode(QTreeWidgetItem *node, const QString &text);
