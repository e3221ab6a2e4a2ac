#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QListWidget;
class QTreeWidgetItem;

// The operations on stored CD images. Each multi-row change is one
// transaction: an image is left either as before or as after.

// Every image in table order: text the name, item data (Qt::UserRole) Nr.
void ListCDImages(QListWidget *list);

// Saves the CD pane's list under a name (a new image, or over the image of
// that name); saving the current CD empties it afterwards. The current CD's
// own name is refused with message 5365. True when saved.
bool SaveCDImage(const QString &name);

// Removes the given track items from image cdNr (0 or less: the combo's
// image), each at its own place; renumbers, sets Time and reloads the pane.
void RemoveTracksFromCD(const QList<QTreeWidgetItem *> &items, bool noQuestion, qint32 cdNr);

// Asks for a name and creates an empty image; it gets a tree node and
// becomes the combo's selection. True when created.
bool CreateCDImage();

// Deletes the archived image selected in the category tree, with its tracks,
// after the question 4043.
void DeleteCDImageNode();

// The CD pane's delete command: deletes the combo's archived image, or
// empties the current CD, after the question 4085. (CD_Löschen.)
void CD_Loeschen();

// Renaming from the CD pane's name box: an archived image takes the text as
// its name; the current CD is saved under it.
void RenameCDImageFromBox(const QString &text);

// Renaming a tree node's image; refused (false, the node shows the stored
// name again) when another image has that name or nothing is left of it.
bool RenameCDImageNode(QTreeWidgetItem *node, const QString &text);

// A typed image name as stored: forbidden characters dropped, ' as ´,
// surrounding blanks removed, at most 59 characters.
QString CleanImageName(const QString &text);
