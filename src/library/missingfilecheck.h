#pragma once

#include "library/volumemap.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Decides, for the comparison pass, whether a library file is gone. A file
// that is not there (absent or unreadable) is gone when its volume is
// mounted and its folder is either readable or absent from that volume. It
// is kept when its volume is not mounted at its place now (an unplugged
// disk, a share that is down: VolumeMap), or when its folder is there but
// cannot be read. Paths are the stored UTF-8 bytes.
class MissingFileCheck {
public:
    explicit MissingFileCheck(const VolumeMap &volumes);
    bool isMissing(const QByteArray &path);

    // For a file that is not there: what cannot be reached now, the mount
    // point of its volume or its unreadable folder; empty when it is gone.
    QByteArray unreachablePlace(QByteArrayView path) const;

private:
    bool folderSaysGone(const QByteArray &folder);
    const VolumeMap &m_volumes;
    QHash<QByteArray, bool> m_folders;
};

// One stat in the common case: the pass checks every file of the library.
bool RegularFileReadable(const char *path);

// Runs MissingFileCheck over every path of the library: helper threads
// check the paths already added while the caller still reads the rest (a
// stat mostly waits on the kernel), and the caller joins in once all are
// added. Paths are numbered in the order they are added.
class MissingFileSearch {
public:
    explicit MissingFileSearch(const VolumeMap &volumes);
    ~MissingFileSearch();
    MissingFileSearch(const MissingFileSearch &) = delete;
    MissingFileSearch &operator=(const MissingFileSearch &) = delete;

    void add(const QByteArray &path);
    // The numbers of the missing paths, in order. `checked` is called on
    // the caller's thread only, with how many are checked so far.
    QList<qsizetype> finish(const std::function<void(qsizetype checked)> &checked);

private:
    static constexpr qsizetype ChunkSize = 1024;
    struct Chunk {
        qsizetype first;
        std::vector<QByteArray> paths;
        std::vector<char> missing;
    };
    using ChunkPtr = std::shared_ptr<Chunk>;

    void publish();
    void work(const std::function<void(qsizetype)> *checked);
    void stopHelpers();

    const VolumeMap &m_volumes;
    ChunkPtr m_filling; // the caller's, until it is published
    qsizetype m_added = 0;
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake;
    std::deque<ChunkPtr> m_ready;
    std::vector<ChunkPtr> m_done;
    qsizetype m_checked = 0;
    bool m_allAdded = false;
    std::vector<std::thread> m_helpers;
};
