#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>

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

// Runs MissingFileCheck over many paths, on this thread and on helper
// threads (a stat is mostly waiting on the kernel, and the pass stats every
// file of the library). Returns the indexes of the missing paths, in order.
// `checked` is called on this thread only, with the number checked so far.
QList<qsizetype> FindMissingFiles(const QList<QByteArray> &paths, const std::function<void(qsizetype checked)> &checked);
