#pragma once

#include <QString>
#include <Qt>

class frmMain;
class QMimeData;
class QPoint;
class QWidget;

// The main window's file list (lstFiles): mouse, keys, sorting, renaming in
// place, drops, and the commands of its two pop-up menus.

void lstFiles_MouseDown(Qt::MouseButton button);
void lstFiles_MouseUp(Qt::MouseButton button, const QPoint &pos);
void lstFiles_DblClick();
void lstFiles_KeyDown(int key);
void lstFiles_ColumnClick(int column); // 1 = first column
// Starts editing the selected item's label unless the list shows an image.
void lstFiles_StartLabelEdit();
// Row was renamed in place from oldText to newText.
void lstFiles_AfterLabelEdit(int row, const QString &oldText, const QString &newText);
// The drop effect for data offered by source (null: from outside).
Qt::DropAction lstFiles_OLEDragOver(const QMimeData *data, const QWidget *source);
void lstFiles_OLEDragDrop(const QMimeData *data, const QWidget *source);

// The captions of the two favourite items for the selected item.
void UpdateFavoriteCaptions();

void mnuLinkNavigate_Click();
void mnuLinkNew_Click();
void mnuFileCut_Click();
void mnuLinkCut_Click();
void mnuLinkPaste_Click();
void mnuFileDel_Click(bool fromDisk);
void mnuFile2WAV_Click();
void mnuFileProp_Click();
void mnuLinkProp_Click();

// "http://" in front of an address without an http, https or ftp scheme.
QString WithWebScheme(const QString &address);

void ConnectFileListPane(frmMain &main);
