#pragma once

#include <QtGlobal>

class HitCollection;
class FileListView;
class QAbstractItemView;
class QTreeWidgetItem;

// The window side of moving and deleting categories and entries
// (library/categories.h holds the stored part).

// Re-files the entries of collection that are Selected and have a selected
// item in list, into the existing category Category; then selects that
// category's node in the main window's tree and loads it.
void MoveSelectionToCategory(HitCollection &collection, qint32 Category, const QAbstractItemView *list);

// Deletes the category of a "Nr:" node with its stored subtree: files go to
// category 1 (and stay on their CD images), links and their favourites go.
bool DeleteCategory(const QTreeWidgetItem *node);

// Deletes the entries selected in list (the main window's file list) from
// the library, and with fromDisk their files from the disk; when the list
// shows a CD image, removes the selected tracks from that image instead.
bool DeleteSelection(FileListView *list, bool fromDisk);
