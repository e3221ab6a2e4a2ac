#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Stored CD images as the windows and the command line make them.

constexpr int ImageNameLength = 59;

// A typed image name as stored: forbidden characters dropped, ' as ´,
// surrounding blanks removed, at most 59 characters.
QString CleanImageName(const QString &text);

// Creates an empty image under the cleaned name, which the CD combo selects
// when it is next filled; a name another image has is refused with message
// 5365. Its Nr, or nullopt.
std::optional<qint32> CreateCDImageNamed(const QString &name);
