#pragma once

#include <QString>

// Links and favourites: the favourites menu, opening a link in the browser,
// and renaming a file list entry.

// Rebuilds the main window's favourites menu from the Favoriten table: entry
// 0 stays and is enabled when there are favourites; entries 1..n follow.
void LoadFavorites();

// Opens the link called name in the browser and records the visit; does
// nothing for a file entry (a non-empty path). Addresses other than http,
// https and ftp are refused with message 4048.
void OpenLink(const QString &name, const QString &path);

// Stores newText as a file's title (path given) or a link's name (path
// empty; its favourite follows). An empty newText changes nothing.
void RenameEntry(const QString &oldText, const QString &newText, const QString &path);
