#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

// A small library built in code, in the open library file of the test's
// environment (OpenHitDatabase has created it with its default rows). Texts
// the caller leaves out are stored as '' rather than NULL, as the program
// stores them.
namespace Fixture {

bool openLibrary();
// An empty file folder/name, created on disk (library files must exist).
QString makeFile(const QString &folder, const QString &name);
void closeLibrary();
qint32 addCategory(const QString &name, qint32 parent, const QString &icon = QString(""));

// Every field of a Files row a test may choose.
struct FileRow {
    QString title;
    QString path;
    qint32 category = 1;
    bool mp3 = true;
    qint32 timeMs = 0;
    qint32 size = 0;
    QString interpret = QString("");
};
qint32 addFile(const FileRow &row);
// The short form: the kind follows the name's ending, the size is 1000 bytes.
qint32 addFile(const QString &title, const QString &path, qint32 category, qint32 timeMs = 1000);

qint32 addLink(const QString &name, const QString &url, qint32 category,
               const QString &lastAccess = QString("01/01/2024"));
qint32 addImage(const QString &name, bool burned = false);
void addTrack(qint32 cdNr, qint32 fileNr, qint32 pos);
void addFavorite(const QString &key);

// A statement with its values bound, run; a failure is written as a warning.
QSqlQuery run(const QString &statement, const QVariantList &values = {});
// The number of the row an INSERT statement added.
qint32 insert(const QString &statement, const QVariantList &values);
// The first column of the first row, or an invalid value.
QVariant value(const QString &statement, const QVariantList &values = {});
// The first column of every row.
QVariantList columnValues(const QString &statement, const QVariantList &values = {});
// The same as text joined with ",".
QString column(const QString &statement, const QVariantList &values = {});

} // namespace Fixture
