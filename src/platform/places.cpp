/*
 * Returns the home, music and download folders, cleaned; a location the desktop does not report
 * falls back to the home folder.
 */
#include "platform/places.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString writable(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() ? HomeFolder() : QDir::cleanPath(folder);
}

} // namespace

QString HomeFolder()
{
    return QDir::cleanPath(QDir::homePath());
}

QString MusicFolder()
{
    return writable(QStandardPaths::MusicLocation);
}

QString DownloadFolder()
{
    return writable(QStandardPaths::DownloadLocation);
}
