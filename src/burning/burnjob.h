#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

// One track of a burn job, in disc order.
struct BurnTrack {
    QString path;
    QString title;
    QString performer;
    qint32 time = 0; // ms
    bool normalize = false;
};

// The burn job over a given list: checks the recorder and the temporary
// space, prepares each track (MP3 to CD-format WAV, optional normalizing),
// hands the files to the recording engine and waits, processing events,
// until the write ends. discName names the image file and the CD-TEXT album;
// listForm is the window whose list is burned (disabled meanwhile);
// imageNr the stored image burned (0: none, as for a wizard selection).
void runBurnJob(const QList<BurnTrack> &tracks, const QString &discName, QWidget *listForm, qint32 imageNr = 0);

// Starts or stops the main window's logo during a burn; the burn wizard
// shows a job without it.
void BurnLogoAnimation(bool running);

// Runs the last job again (the real write after an accepted test).
void restartBurnJob();

// Free bytes of a folder's file system; tests may swap the probe.
using FreeSpaceProbe = std::function<quint64(const QString &folder)>;
void setFreeSpaceProbe(FreeSpaceProbe probe); // empty: the real one
quint64 FolderFreeSpace(const QString &folder);

// Two lines: the folder lacks space, what is free and what is needed (in MB).
QString SpaceShortageText(const QString &folder, quint64 free, double need);

// Bytes of temporary space one track needs while it is prepared.
double trackSpaceNeed(qint32 timeMs, int weight);
// The weight of a track in the total progress: 1, +1 for an MP3, +1 when
// normalized.
int trackWeight(const QString &path, bool normalize);
