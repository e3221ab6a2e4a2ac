#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Spoils the settings store file of the environment as an editor or a disk
// may: "comma" a trailing comma, "type" a text value stored as a number,
// "folder" a folder in the file's place, "loop" a link to itself, which no
// one can open. Returns the bytes of a damaged file (empty for the others).
QByteArray damageSettingsStore(const QString &damage);
// A data table's column "damage" with one row for each kind.
void addSettingsStoreDamageRows();
