#pragma once

class QTreeView;

// Column widths of a list that shows titles: every other shown column is as
// wide as its header and contents need (contents get at most 1500 twips),
// and the title column takes all the room left, now and whenever the list
// is resized. The title column never shrinks below what its titles need (up
// to 3000 twips): a narrow list scrolls its last columns out of view rather
// than cut the titles. Call after each fill of the list.
void GiveSpareWidthTo(QTreeView *list, int titleColumn);
