#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Describes the system's mounts to the program for one test: a mountinfo
// file that QUILLORA_MOUNTINFO names, rewritten by every setMounts. The
// folders are real folders of the test's environment; "mounting" a volume
// here only tells the program that a file system is mounted there.
class FakeMounts {
public:
    struct Mount {
        QString mountPoint;
        QByteArray type;   // "ext4"
        QByteArray source; // "/dev/sdz1"
    };

    explicit FakeMounts(const QString &file);
    ~FakeMounts(); // the real mounts again
    FakeMounts(const FakeMounts &) = delete;
    FakeMounts &operator=(const FakeMounts &) = delete;

    // The root file system, then the mounts given.
    void setMounts(const QList<Mount> &mounts);

private:
    QString m_file;
};
