#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Finding what a command names. A name is compared as the library compares
// texts (without regard to case); when no name matches, a number names the
// entry with that number. Not found (or, for a category, more than one of
// that name): nullopt after the message.

// A CD image by its name (the current CD: "CD en curso") or number.
std::optional<qint32> FindImage(const QString &word);

// A category by its name (category 1 also by the name the tree shows it
// under) or number.
std::optional<qint32> FindCategory(const QString &word);

// The name the program shows for a category.
QString CategoryShownName(qint32 nr, const QString &storedName);
