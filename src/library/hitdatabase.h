#pragma once

#include <QSqlDatabase>
#include <QString>

// The library file MP3.mdb in the application folder. The start-up steps
// OpenHitDatabase and CloseHitDatabase are declared in core/pendingsteps.h.
QString HitDatabasePath();

// Creates a new library file with its six tables and default rows. Built
// under a temporary name and renamed, so a failure leaves no partial file
// and an existing file is never replaced.
bool CreateHitDatabase(const QString &path);
bool FillHitDatabase(QSqlDatabase db);
