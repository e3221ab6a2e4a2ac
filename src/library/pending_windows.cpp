#include "library/pending_windows.h"

void ShowSearchWindow(QWidget *) {}
void ShowImportWindow() {}
void ShowExportWindow() {}
void ShowCategoryProperties() {}

QList<int> SearchSelectionFileNumbers() { return {}; }
