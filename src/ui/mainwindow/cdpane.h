#pragma once

#include <QString>
#include <QtGlobal>

class frmMain;
class QMimeData;
class QPoint;
class QTreeWidgetItem;
class QWidget;

// The CD pane of the main window (image combo, name box, track list,
// toolbar), the CD menu, and the pop-up menus for image tracks.

// Shows the name box over the image's name label.
void CD_Rename();
// Keys of the name box: Enter ends the edit, Escape abandons it.
void txtCDName_LostFocus();

// Track list.
void lstBrenner_ItemCheck(int row);
void mnuBrennNormal_Click(int index); // 0 all on, 1 all off
void mnuBrennDel_Click();
void lstBrenner_MouseUp(Qt::MouseButton button, const QPoint &pos);
// Moves the track at position from onto position to, within the image.
void ReorderCDTrack(qint32 from, qint32 to);
Qt::DropAction lstBrenner_OLEDragOver(const QMimeData *data, const QWidget *source);
void lstBrenner_OLEDragDrop(const QMimeData *data, const QWidget *source, const QPoint &pos);

// Track clipboard: copying the tree's image or the file list's rows, and
// pasting into the tree's image.
void mnuCDCopy_Click();
void mnuCDFileCopy_Click();
void mnuCDPaste_Click();
// Removes the file list's selected tracks from the image it shows.
void mnuCDFileDel_Click();
// Asks for a name and creates an empty image under the tree's archive node,
// selected in the CD combo. True when created.
bool NewCDImage();
// Deletes the archived image selected in the category tree, with its tracks,
// after the question 4043.
void DeleteCDImageNode();
// The CD pane's delete command: deletes the combo's archived image, or
// empties the current CD, after the question 4085. (CD_Löschen.)
void CD_Loeschen();
// Adding the file list's or the tree's selection to an image.
enum class AddTarget { CurrentImage, ChosenImage, NewImage };
void AddSelectionToCD(const QString &source, AddTarget target);
void mnuCDProp_Click();

void ConnectCDPane(frmMain &main);
