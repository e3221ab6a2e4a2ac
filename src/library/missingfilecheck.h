#pragma once

#include <QByteArray>
#include <QHash>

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
