/*
 * Writes a mountinfo-style file listing the root file system plus the mounts a test chooses.
 * QUILLORA_MOUNTINFO names that file for as long as the FakeMounts object lives.
 */
#include "fakemounts.h"

#include <QFile>

namespace {

// As the kernel writes it: space, tab, newline and backslash in octal.
QByteArray escaped(const QString &path)
{
    QByteArray text;
    for (const char c : path.toUtf8()) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            text += '\\' + QByteArray::number(int(c), 8).rightJustified(3, '0');
        else
            text += c;
    }
    return text;
}

} // namespace

FakeMounts::FakeMounts(const QString &file)
    : m_file(file)
{
    // The file exists before the variable names it.
    setMounts({});
    qputenv("QUILLORA_MOUNTINFO", QFile::encodeName(file));
}

FakeMounts::~FakeMounts()
{
    qunsetenv("QUILLORA_MOUNTINFO");
}

void FakeMounts::setMounts(const QList<Mount> &mounts)
{
    QByteArray text = "21 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n";
    int id = 30;
    for (const Mount &mount : mounts) {
        // Ids count up from 30 with the root's 21 as parent, e.g. "30 21 8:30 / /mnt/a rw,relatime
        // shared:1 - ext4 /dev/sdz1 rw"; type and source go in unescaped.
        text += QByteArray::number(id) + " 21 8:" + QByteArray::number(id) + " / " + escaped(mount.mountPoint)
            + " rw,relatime shared:1 - " + mount.type + ' ' + mount.source + " rw\n";
        ++id;
    }
    QFile file(m_file);
    // Truncating lets each call replace the whole list.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}
