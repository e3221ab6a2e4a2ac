#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The state of the burn job, process-wide (one job at a time). Track lists
// are indexed by track number from 1 (entry 0 is unused).
struct BurnJobState {
    bool BurnInProgress = false;
    bool BurnTestMode = false;
    qint32 BurnWorkTotal = 0;
    qint32 BurnPlainTotal = 0;
    qint32 BurnDoneWork = 0;
    qint32 CurrentTrackTime = 0;
    qint16 ActTrack = 0;
    QStringList TrackTitles{QString()};
    QList<qint32> TrackTimes{0};
    QStringList TempFiles;
    bool WritingStarted = false;
    bool BurnComplete = false;
    QString LastBurnerMessage;
    qint32 burnedImageNr = 0; // the stored image being burned; 0 for none

    // Engine events count only while a job waits for its write; late events
    // of a finished job are dropped.
    bool acceptingEvents = false;

    qint16 trackCount() const { return qint16(TrackTitles.size() - 1); }
    void sizeTracks(int count);
};

BurnJobState &burnJob();

// Total progress in whole percent: done × 100 / total, rounded, 0 when there
// is nothing to do (64-bit, so long CDs cannot overflow).
int workPercent(qint64 doneTimes100, qint64 total);

// Deletes the listed temporary files unless a job runs; the list empties only
// when every file went, and then the finished preparation folders go. A call
// while another is deleting does nothing.
void DeleteTempFiles();
// Adds a prepared file to the list as soon as it exists, and drops one that
// was deleted on the way.
void addTempFile(const QString &path);
void dropTempFile(const QString &path);
