#pragma once

#include "burning/recorderdevice.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>

namespace burn {
struct burn_drive;
struct burn_drive_info;
struct burn_source;
} // namespace burn

// An optical drive reached through libburn. The drive is grabbed for a job
// (from DiscNotReady or the first write to EndJob, or while tracks are
// staged, to the finishing write or DropOpenDisc). libburn writes a session
// per write, so writes that neither test nor finish the disc are staged with
// their files held open, and the finishing write burns them all as one
// session.
class LibburnDrive : public RecorderDevice {
public:
    LibburnDrive(const QByteArray &address, const QString &description);
    ~LibburnDrive() override;

    // Starts libburn and scans once; later calls return the first result.
    // Messages and the drive count go to the trace function.
    static QList<LibburnDrive *> scanDrives(const std::function<void(const QString &)> &trace);
    static QString libraryVersion();

    QString description() const override { return m_description; }
    qint16 discNotReady() override;
    int discTrackCount() const override { return int(m_staged.size()); }
    qint64 blankDiscSectors() const override { return m_blankSectors; }
    bool write(const WriteRequest &request, WriteEvents &events, const std::atomic<bool> &abort) override;
    void abort() override;
    void endJob() override;
    void dropOpenDisc() override;

private:
    bool grab();
    void release();
    qint64 readBlankSectors() const;
    void dropStaged();
    bool verifyDisc(const QList<QueuedTrack> &tracks, WriteEvents &events);
    bool burn(const QList<QueuedTrack> &tracks, const WriteRequest &request, WriteEvents &events,
              const std::atomic<bool> &abort);

    QByteArray m_address;
    QString m_description;
    burn::burn_drive_info *m_info = nullptr;
    burn::burn_drive *m_drive = nullptr;
    std::atomic<bool> m_burning{false};
    qint64 m_blankSectors = 0; // of the blank CD discNotReady found
    QList<QueuedTrack> m_staged;
    QList<burn::burn_source *> m_stagedSources; // hold the staged files open
};
