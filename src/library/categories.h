#pragma once

#include <QString>
#include <QtGlobal>

class HitCollection;
class QTreeWidget;
class QTreeWidgetItem;

// Moving, merging and deleting categories and entries. Each operation is
// one transaction; a failing statement rolls it back and is logged.

// Re-files the entries of collection that are Selected and have a selected
// item in list, into the existing category Category; then selects that
// category's node in the main window's tree and loads it.
void MoveSelectionToCategory(HitCollection &collection, qint32 Category, const QTreeWidget *list);

// Moves category kategorie under target ("0": the top level), merging it
// into a same-named category already there (never at the top level). Refuses
// category 1, missing categories, the category itself and its own subtree.
// survivor (when given) gets the category that holds the entries now.
bool MoveCat2Cat(const QString &target, const QString &kategorie, qint32 *survivor = nullptr);

// Deletes the category of a "Nr:" node with its stored subtree: files go to
// category 1 (and stay on their CD images), links and their favourites go.
bool DeleteCategory(const QTreeWidgetItem *node);

// Deletes the entries selected in list (the main window's file list) from
// the library, and with fromDisk their files from the disk; when the list
// shows a CD image, removes the selected tracks from that image instead.
bool DeleteSelection(QTreeWidget *list, bool fromDisk);

// "Nr:12" or "12" as a category number; nullopt-like 0 for anything else.
qint32 CategoryNumber(const QString &text);
