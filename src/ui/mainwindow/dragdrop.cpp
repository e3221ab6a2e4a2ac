/*
 * Draws and caches the drag cursor pictures, runs the drags of the panes, and builds and runs the
 * drag from the file list. A file-list drag is kept in a guarded pointer while it runs, so drop
 * targets can call UpdateFileListDragCursor from their drag-move handlers. That function reads the
 * main window's DropTargetKind and DragHasNoSounds and then resets DropTargetKind to 0.
 * BuildFileListDrag sets DragHasNoSounds. lstFiles_OLEStartDrag chains these steps and reloads the
 * file list when the drag ends.
 */
#include "ui/mainwindow/dragdrop.h"

#include "core/debuglog.h"
#include "library/hitcollection.h"
#include "library/librarystate.h"
#include "ui/core/itemkeys.h"
#include "ui/core/viewselection.h"
#include "ui/library/filelistview.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDrag>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace {

// Every coordinate in arrowShape and drawCursor assumes a 32 by 32 pixel picture.
constexpr int CursorSize = 32;

// QPointer turns null once the QDrag is deleted, so UpdateFileListDragCursor does nothing when no
// file-list drag is alive.
QPointer<QDrag> g_fileListDrag;

// Arrow outline with its tip at pixel (0,0), which Qt takes as the cursor's hot spot.
QPainterPath arrowShape()
{
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 17);
    arrow.lineTo(4, 13);
    arrow.lineTo(7, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    return arrow;
}

QPixmap drawCursor(const QString &key)
{
    QPixmap picture(CursorSize, CursorSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(arrowShape());
    // "NoDrag" gets a red circle with a slash instead of the box. Every other key gets the white
    // box, and only "DragCopy" adds the plus sign, so "Drag" shows an empty box.
    const QRectF badge(14, 16, 14, 12);
    if (key == QLatin1String("NoDrag")) {
        painter.setPen(QPen(Qt::red, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(15, 15, 13, 13));
        painter.drawLine(QPointF(17, 26), QPointF(26, 17));
        return picture;
    }
    painter.setBrush(Qt::white);
    painter.drawRect(badge);
    if (key == QLatin1String("DragCopy")) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(21, 18), QPointF(21, 26));
        painter.drawLine(QPointF(17, 22), QPointF(25, 22));
    }
    return picture;
}

} // namespace

QString OwnDragName(const QMimeData *data, const QObject *source)
{
    // Text from a missing or non-widget source counts as foreign and yields a null string.
    if (!data || !source || !source->isWidgetType() || !data->hasText())
        return QString();
    return data->text();
}

bool FileListHasSelectedSound()
{
    frmMain *main = MainWindow();
    if (!main)
        return false;
    const QList<HitEntry> selected = main->lstFiles->selectedEntries();
    return std::any_of(selected.begin(), selected.end(), [](const HitEntry &entry) { return bool(entry.sound); });
}

QPixmap DragCursorPicture(const QString &key)
{
    // Each picture is drawn on its first request and kept for the rest of the program's run.
    static QHash<QString, QPixmap> pictures;
    auto found = pictures.find(key);
    if (found == pictures.end())
        found = pictures.insert(key, drawCursor(key));
    return found.value();
}

void ExecPaneDrag(QWidget *pane, const QString &name)
{
    // The drag is parented to the pane, and QDrag takes ownership of the mime data, so nothing
    // here is deleted by hand.
    auto *drag = new QDrag(pane);
    auto *data = new QMimeData;
    data->setText(name);
    drag->setMimeData(data);
    drag->setDragCursor(DragCursorPicture(QStringLiteral("Drag")), Qt::MoveAction);
    drag->setDragCursor(DragCursorPicture(QStringLiteral("NoDrag")), Qt::IgnoreAction);
    // exec blocks until the drop ends or is cancelled, and only a move is offered.
    drag->exec(Qt::MoveAction);
}

QString FileListDragCursor(qint16 dropTargetKind, bool hasNoSounds)
{
    // Kind 1 is checked first, so a category node shows "Drag" even when no track is dragged. Kind
    // 3 gives "NoDrag", and kind 2 with sounds gives "DragCopy".
    if (dropTargetKind == 1)
        return QStringLiteral("Drag");
    if (dropTargetKind == 3 || hasNoSounds)
        return QStringLiteral("NoDrag");
    return QStringLiteral("DragCopy");
}

void SetFileListDragCursor(QDrag &drag, bool taken)
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    const QString key =
        taken ? FileListDragCursor(main->DropTargetKind, main->DragHasNoSounds) : QStringLiteral("NoDrag");
    // The picture is registered for CopyAction, the only action a file-list drag offers.
    drag.setDragCursor(DragCursorPicture(key), Qt::CopyAction);
    drag.setDragCursor(DragCursorPicture(QStringLiteral("NoDrag")), Qt::IgnoreAction);
    // The reset means a target that stops judging the drop does not keep the previous target's
    // look.
    main->DropTargetKind = 0;
}

void UpdateFileListDragCursor(bool taken)
{
    if (g_fileListDrag)
        SetFileListDragCursor(*g_fileListDrag, taken);
}

FileListDrag BuildFileListDrag(frmMain &main)
{
    FileListDrag drag;
    const HitCollectionPtr hits = library().colHits;
    if (!hits)
        return drag;
    // Selection flags are synchronized with the view before Selected() is read below.
    hits->SynchronizeSelection(ViewSelection(main.lstFiles));
    drag.data = new QMimeData;
    drag.data->setText(QStringLiteral("lstFiles"));
    QList<QUrl> files;
    for (const HitSoundPtr &sound : hits->EnumSounds()) {
        if (sound->Selected())
            files << QUrl::fromLocalFile(sound->path());
    }
    drag.tracks = int(files.size());
    main.DragHasNoSounds = files.isEmpty();
    for (const HitLinkPtr &link : hits->EnumLinks())
        drag.links += link->Selected() ? 1 : 0;
    // With nothing selected, actions stays IgnoreAction while data is already allocated; the
    // caller deletes it.
    if (drag.tracks == 0 && drag.links == 0)
        return drag;
    drag.actions = Qt::CopyAction;
    if (!files.isEmpty())
        drag.data->setUrls(files);
    return drag;
}

void lstFiles_OLEStartDrag()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    const FileListDrag built = BuildFileListDrag(*main);
    if (built.actions == Qt::IgnoreAction) {
        delete built.data;
        return;
    }
    WriteLog(QStringLiteral("lstFiles_OLEStartDrag"));
    auto *drag = new QDrag(main->lstFiles);
    drag->setMimeData(built.data);
    // Stored before exec so that drag-move handlers running inside exec can reach the drag.
    g_fileListDrag = drag;
    main->DropTargetKind = 0;
    // Initial picture: taken when the drag carries sounds, else "NoDrag".
    UpdateFileListDragCursor(!main->DragHasNoSounds);
    drag->exec(built.actions, Qt::CopyAction);
    main->ListFiles_Load();
}
