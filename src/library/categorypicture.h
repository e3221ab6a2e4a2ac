#pragma once

#include <QImage>
#include <QString>

// A category's picture file, read safely: only a regular file (a FIFO or a
// device never blocks the program), at most MaxPictureBytes, its format told
// by its content, its pixel count capped. A null image for anything else,
// also for a path longer than the library keeps.
constexpr qint64 MaxPictureBytes = 8 * 1024 * 1024;
QImage LoadCategoryPicture(const QString &path);
