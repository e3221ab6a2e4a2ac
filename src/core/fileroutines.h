#pragma once

#include <QString>
#include <QtGlobal>

// File and folder routines. Paths are absolute POSIX paths; none of these
// raise errors, they report by their result (and where stated a log line or
// a message box).
bool FileExists(const QString &path);
bool FolderExists(const QString &path);
bool MakeDir(const QString &path);
bool MakePath(const QString &path);
bool RemoveFile(const QString &path);
quint64 FreeDiskSpace(const QString &path);
void SplitPath(const QString &path, QString &folder, QString &name);
QString FileNameOf(const QString &path);
QString ExtensionOf(const QString &path);
QString SlashToBackslash(const QString &text);                // normalises to native separators
QString JoinPath(const QString &folder, const QString &name); // one "/" between
