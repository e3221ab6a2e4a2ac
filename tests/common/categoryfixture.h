#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <initializer_list>

// A small library built in code, in the open library file of the test's
// environment (OpenHitDatabase has created it with its default rows).
namespace Fixture {

bool openLibrary();
// An empty file folder/name, created on disk (library files must exist).
QString makeFile(const QString &folder, const QString &name);
void closeLibrary();
qint32 addCategory(const QString &name, qint32 parent);
qint32 addFile(const QString &title, const QString &path, qint32 category, qint32 timeMs = 1000);
qint32 addLink(const QString &name, const QString &url, qint32 category);
qint32 addImage(const QString &name);
void addTrack(qint32 cdNr, qint32 fileNr, qint32 pos);
void addFavorite(const QString &key);
// The first column of the first row, or an invalid value.
QVariant value(const QString &statement, std::initializer_list<QVariant> values = {});
// The first column of every row, as text joined with ",".
QString column(const QString &statement, std::initializer_list<QVariant> values = {});

} // namespace Fixture
