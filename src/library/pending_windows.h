#pragma once

#include <QList>

class QWidget;

// Library windows opened from the main window.
void ShowSearchWindow(QWidget *owner);  // modeless, owned by the main window
void ShowImportWindow();                // modal
void ShowExportWindow();                // modal
void ShowCategoryProperties();          // modal, for the tree's selected node

// The file numbers of the rows selected in the search window's result list
// (empty when the window is not open).
QList<int> SearchSelectionFileNumbers();
