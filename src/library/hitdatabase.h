#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The library file MP3.mdb in the application folder.
QString HitDatabasePath();

// Opens the library at start-up (false: it could not be opened) and closes it.
bool OpenHitDatabase();
void CloseHitDatabase();

// Creates a new library file with its six tables and default rows. Built
// under a temporary name and renamed, so a failure leaves no partial file
// and an existing file is never replaced.
bool CreateHitDatabase(const QString &path);
bool FillHitDatabase(QSqlDatabase db);
// A library file starts with the SQLite header; anything else (an empty,
// foreign or damaged file) is refused before the engine may touch it.
bool HasDatabaseHeader(const QString &path);

// What a new file holds: the names of categories 1..25 and of CD image 1.
QStringList DefaultCategoryNames();
QString CurrentCDName();
