#pragma once

// Generated libraries for the library benchmarks: rows written straight into
// a fresh MP3.mdb in one transaction.

#include "figures.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

// The scratch folder every library benchmark takes as its one argument;
// empty (after printing the usage) when it is missing.
inline QString scratchFolderArgument(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <scratch folder>\n", argv[0]);
        return {};
    }
    return QString::fromLocal8Bit(argv[1]);
}

// Opens a new library in folder/home (removing an old one).
inline bool openFreshLibrary(const QString &folder)
{
    const QString home = QDir(folder).filePath("home");
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    qputenv("QUILLORA_HOME", home.toUtf8());
    return OpenHitDatabase();
}

// Files "f<n>.mp3" in `folders` folders below folder/music; created on disk
// when `onDisk`. Returns their paths in row order.
inline QStringList addFiles(const QString &folder, int files, int folders, qint32 category, bool onDisk)
{
    QStringList paths;
    Transaction transaction(HitDB());
    QSqlQuery insert(HitDB());
    insert.prepare("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, Size, Time, Info)"
                   " VALUES (?, ?, -1, ?, ?, ?, ?, '')");
    for (int i = 0; i < files; ++i) {
        const QString dir = QDir(folder).filePath(QString("music/folder%1").arg(i % folders));
        if (onDisk && i < folders)
            QDir().mkpath(dir);
        const QString path = dir + QString("/f%1.mp3").arg(i);
        if (onDisk) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        insert.bindValue(0, QString("Title %1 %2").arg((i * 7919) % files).arg(i));
        insert.bindValue(1, path);
        insert.bindValue(2, category);
        insert.bindValue(3, QString("Artist %1").arg(i % 997));
        insert.bindValue(4, 3000000 + (i * 31) % 5000000);
        insert.bindValue(5, 120000 + (i * 53) % 240000);
        insert.exec();
        paths << path;
    }
    transaction.commit();
    return paths;
}

inline void addCDImages(int images, int tracks, int files)
{
    Transaction transaction(HitDB());
    QSqlQuery image(HitDB());
    image.prepare("INSERT INTO CDProf (Name, Time, Burned, Date, Info) VALUES (?, 0, 0, '01/01/2024', '')");
    QSqlQuery track(HitDB());
    track.prepare("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, 0)");
    for (int i = 0; i < images; ++i) {
        image.bindValue(0, QString("CD %1").arg(i));
        image.exec();
        const qint32 nr = image.lastInsertId().toInt();
        for (int k = 1; k <= tracks; ++k) {
            track.bindValue(0, nr);
            track.bindValue(1, 1 + (i * tracks + k * 37) % files);
            track.bindValue(2, k);
            track.exec();
        }
    }
    transaction.commit();
}

} // namespace bench
