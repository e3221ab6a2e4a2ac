#pragma once

#include <QtGlobal>

class HitCollection;

// The entries of one category as the file list shows them. Sort fields
// (LibraryState::SortField): 1 title, 2 time, 3 size, 4 performer sort the
// files; 5 name, 6 URL, 7 last access sort the links; direction 0 is
// ascending, 1 descending. The entries a field does not sort keep their
// table order; equal values keep file number order.

// Reads the category's files and links from the library in that order.
void LoadCategoryHits(HitCollection &hits, qint32 category, qint16 field, qint16 direction);

// Puts the entries already read in the order LoadCategoryHits would give
// for a file field (1..4), without going to the library: the same collation,
// the same numbers. False, changing nothing, for any other field.
bool SortCategoryHits(HitCollection &hits, qint16 field, qint16 direction);
