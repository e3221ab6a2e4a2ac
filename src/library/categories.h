#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

class HitCollection;

// Moving, merging and deleting categories and entries. Each operation is
// one transaction; a failing statement rolls it back and is logged. The
// window commands built on these are in ui/library/categoryactions.h.

// Re-files the entries of collection that are Selected and whose keys are
// in keys into the existing category Category. False (and nothing done)
// when Category does not exist or the change failed.
bool RefileSelection(HitCollection &collection, qint32 Category, const QSet<QString> &keys);

// Moves category kategorie under target ("0": the top level), merging it
// into a same-named category already there (never at the top level). Refuses
// category 1, missing categories, the category itself and its own subtree.
// survivor (when given) gets the category that holds the entries now.
bool MoveCat2Cat(const QString &target, const QString &kategorie, qint32 *survivor = nullptr);

// Deletes category nr with its stored subtree: files go to category 1 (and
// stay on their CD images), links and their favourites go. Refuses
// category 1 and anything below it.
bool DeleteCategoryTree(qint32 nr);

// "Nr:12" or "12" as a category number; nullopt-like 0 for anything else.
qint32 CategoryNumber(const QString &text);

// The failure line of a category operation, with the database's error.
void LogCategoryFailure(const char *operation);
