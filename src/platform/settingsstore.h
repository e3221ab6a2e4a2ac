#pragma once

#include <QString>
#include <QtGlobal>

// A per-user typed key-value store standing in for the registry's current-user
// hive: key paths ("Software\Velmont\Quillora"), value names, and two value
// kinds kept apart (text and 32-bit number). Kept as one JSON file in the
// user's configuration folder, written atomically; a damaged file reads as
// holding no keys.
enum RegistryRoot { HKEY_CURRENT_USER };

QString SettingsStoreFile();

// What the store file holds: nothing yet, keys, or something this program
// cannot read (broken or foreign contents, a folder in its place, a file it
// may not open). A damaged store reads as holding no keys.
enum class StoreState { Missing, Readable, Damaged };
StoreState SettingsStoreState();
// Renames the store file (or whatever is in its place) to a dated name
// beside it, given in aside; returns 0 or the system's error number.
int MoveSettingsStoreAside(QString &aside);

bool KeyExists(RegistryRoot root, const QString &path);
bool CreateSettingsKey(RegistryRoot root, const QString &path, const QString &classText);
bool DeleteKey(RegistryRoot root, const QString &path);

// ReadValue: a text value goes into a text target, a number into a number
// target converted to the target's type; a value of the other kind leaves the
// target unchanged and returns true. Missing key or value: false, unchanged.
bool ReadValue(RegistryRoot root, const QString &path, const QString &name, QString &target);
bool ReadValue(RegistryRoot root, const QString &path, const QString &name, qint32 &target);
bool ReadValue(RegistryRoot root, const QString &path, const QString &name, qint16 &target);

// WriteValue never creates the key; false when it is missing or the write fails.
bool WriteValue(RegistryRoot root, const QString &path, const QString &name, const QString &value);
bool WriteValue(RegistryRoot root, const QString &path, const QString &name, qint32 value);
bool WriteValue(RegistryRoot root, const QString &path, const QString &name, qint16 value);
