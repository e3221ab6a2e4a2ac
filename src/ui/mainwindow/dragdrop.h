#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <Qt>

class QDrag;
class QMimeData;
class QObject;
class QWidget;
class frmMain;

// Drags between the panes. Our own drags carry the source pane's name as
// text ("lstFiles", "lstSearch", "treKategorie", "lstBrenner", "lstPlay");
// file managers send text too (often paths), so a name counts only when
// the drag's source is a widget of this program.

// The pane a drag comes from, or empty for drags from other programs.
QString OwnDragName(const QMimeData *data, const QObject *source);

// Whether the file list's selection holds a sound (key "s..."): only then
// does its drag carry tracks.
bool FileListHasSelectedSound();

// The drag cursor pictures "Drag", "NoDrag" and "DragCopy".
QPixmap DragCursorPicture(const QString &key);

// Runs an ordinary drag of one of our panes (the tree, the CD pane list,
// the play list) carrying its name: the cursor shows "Drag" where the drop
// is taken and "NoDrag" where it is refused.
void ExecPaneDrag(QWidget *pane, const QString &name);

// The picture of a drag from the file list: "Drag" over a category node
// (kind 1), "NoDrag" where refused (kind 3) or when no track is dragged,
// else "DragCopy".
QString FileListDragCursor(qint16 dropTargetKind, bool hasNoSounds);

// Sets the picture of a drag from the file list for the place under the
// pointer (taken = false: the place refuses the drop) and clears the main
// window's DropTargetKind, so only a target that judges again keeps its look.
void SetFileListDragCursor(QDrag &drag, bool taken);
// The same for the running drag from the file list, if any: targets call it
// from their drag-move handlers.
void UpdateFileListDragCursor(bool taken);

// What a drag from the file list carries: its name, the full paths of the
// selected tracks, and whether anything can be dragged at all.
struct FileListDrag {
    QMimeData *data = nullptr; // owned by the caller (or the drag)
    Qt::DropActions actions = Qt::IgnoreAction;
    int tracks = 0;
    int links = 0;
};
FileListDrag BuildFileListDrag(frmMain &main);

// Starts the drag of the file list's selection (copy only: a file manager
// must never move library files away), and reloads the list afterwards
// whatever the outcome.
void lstFiles_OLEStartDrag();
