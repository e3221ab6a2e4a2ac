#pragma once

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
// counts as missing only when its folder can be read and the file in it is
// absent or unreadable; a folder that cannot be reached (an unmounted disk,
// a share that is down) keeps its entries. Paths are the stored UTF-8 bytes.
class MissingFileCheck {
public:
    bool isMissing(const QByteArray &path);

private:
    bool folderReadable(const QByteArray &folder);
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
    MissingFileSearch();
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
