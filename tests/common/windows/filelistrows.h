#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class FileListView;

// The main window's file list as the tests read and choose its rows.
QString FileRowText(const FileListView *list, int row, int column = 0);
int FileRowOf(const FileListView *list, const QString &title); // -1 when not listed
QStringList FileRowTitles(const FileListView *list);
// Adds the row to the selection (or takes it out), leaving the others.
void SetFileRowSelected(FileListView *list, int row, bool selected = true);
bool FileRowSelected(const FileListView *list, int row);
QRect FileRowRect(const FileListView *list, int row, int column = 0);
// Selects exactly the rows with these titles.
void SelectFileRowsTitled(FileListView *list, const QStringList &titles);
