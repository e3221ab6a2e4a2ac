#pragma once

#include "burning/recorderdevice.h"
#include "cdimages/disctime.h"

#include <QByteArray>

// The image recorder: writes the audio CD as a CUE/BIN pair into a folder.
// The BIN holds raw little-endian CD-DA, each track zero-padded to whole
// sectors; the CUE names the tracks with a 2-second pregap before track 1
// and, with the request's trackPause, before every later track too. A
// pregap is silence the CUE asks for, not part of the BIN.
// Both files carry temporary names until the write that finishes the disc,
// which gives them the image's name without overwriting anything (a taken
// name becomes "<name> (2)", "<name> (3)", ...). Writes that do not finish
// the disc append to the open image; a test write reads everything, reports
// the same events and creates nothing. With the request's verify, each track
// is read back once written and compared with its audio: a difference fails
// the write, naming the track. The finished pair can be renamed
// afterwards, under the same rule; its CUE then names the new BIN and title.
class ImageRecorder : public RecorderDevice {
public:
    ImageRecorder() = default;
    ~ImageRecorder() override;

    QString description() const override;
    qint16 discNotReady() override;
    int discTrackCount() const override { return int(m_tracks.size()); }
    void dropOpenDisc() override { dropImage(); }
    bool renameImage(const QString &name) override;
    bool writesImage() const override { return true; }
    bool write(const WriteRequest &request, WriteEvents &events, const std::atomic<bool> &abort) override;

    // Slows writing down by this many microseconds per sector, so tests can
    // act in the middle of a write. 0 (the default) writes at full speed.
    static void setPacing(int microsecondsPerSector);

    // The CUE sheet of the given tracks for a BIN file name.
    struct ImageTrack {
        qint64 startSector = 0;
        QString title;
        QString performer;
        int pregapSectors = TrackPauseSectors;
    };
    static QByteArray cueSheet(const QString &binName, const QString &discTitle, const QList<ImageTrack> &tracks);

private:
    struct Placement {
        int error = 0;
        QString path; // the BIN placed, or the file that failed
    };
    static Placement placeImage(const QString &bin, const QString &folder, const QString &imageName,
                                const QString &discTitle, const QList<ImageTrack> &tracks);
    bool openImage(const QString &folder, WriteEvents &events);
    bool writeTrack(const QueuedTrack &track, const WriteRequest &request, WriteEvents &events,
                    const std::atomic<bool> &abort);
    bool writeAll(const char *data, qint64 size, WriteEvents &events);
    bool finishImage(const WriteRequest &request, WriteEvents &events);
    void dropImage();

    int m_fd = -1; // the open BIN under its temporary name
    QString m_tempBin;
    bool m_testDisc = false;
    qint64 m_sectors = 0; // sectors written so far
    QList<ImageTrack> m_tracks;
    struct Written {
        QString bin; // the image the last finishing write placed
        QList<ImageTrack> tracks;
    } m_written;
};
