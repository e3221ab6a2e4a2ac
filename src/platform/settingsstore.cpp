/*
 * Keeps the program's settings as a registry-like hive in one JSON file. "keys" maps each key path
 * to its class and a "values" object, and each value is an object with a "type" (REG_SZ text,
 * REG_DWORD number or another) and its "data". Every call reloads the whole file, and every change
 * writes the whole file again through QSaveFile. A key must be created with CreateSettingsKey
 * before values can be written under it. The RegistryRoot argument is ignored throughout.
 */
#include "platform/settingsstore.h"

#include "platform/appfolder.h"
#include "platform/datedname.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

const QString KeysField = QStringLiteral("keys");
const QString ClassField = QStringLiteral("class");
const QString ValuesField = QStringLiteral("values");
const QString TypeField = QStringLiteral("type");
const QString DataField = QStringLiteral("data");
const QString TextType = QStringLiteral("REG_SZ");
const QString NumberType = QStringLiteral("REG_DWORD");

// A stored 32-bit number: an integral JSON number within range.
bool isNumberData(const QJsonValue &data)
{
    const double number = data.toDouble(std::numeric_limits<double>::quiet_NaN());
    return data.isDouble() && number >= std::numeric_limits<qint32>::min()
        && number <= std::numeric_limits<qint32>::max() && number == std::floor(number);
}

// The layout this store writes: every key an object with its values, every
// value a typed object whose data fits its type. Values of other kinds are
// kept as the registry keeps them.
bool wellFormed(const QJsonObject &root)
{
    const QJsonValue keys = root.value(KeysField);
    if (!keys.isObject())
        return false;
    for (const QJsonValue &key : keys.toObject()) {
        const QJsonValue values = key.toObject().value(ValuesField);
        if (!key.isObject() || !values.isObject())
            return false;
        for (const QJsonValue &value : values.toObject()) {
            const QJsonValue type = value.toObject().value(TypeField);
            const QJsonValue data = value.toObject().value(DataField);
            // A value of any other type passes with any data.
            if (!value.isObject() || !type.isString() || (type.toString() == TextType && !data.isString())
                || (type.toString() == NumberType && !isNumberData(data)))
                return false;
        }
    }
    return true;
}

StoreState readKeys(QJsonObject &keys)
{
    const QString path = SettingsStoreFile();
    const QFileInfo info(path);
    // A broken symlink is not missing: it falls through and is reported as damaged, and so is a
    // folder.
    if (!info.exists() && !info.isSymLink())
        return StoreState::Missing;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return StoreState::Damaged;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A read error also counts, even when the bytes read so far happened to parse.
    if (error.error != QJsonParseError::NoError || file.error() != QFileDevice::NoError || !document.isObject()
        || !wellFormed(document.object()))
        return StoreState::Damaged;
    keys = document.object().value(KeysField).toObject();
    return StoreState::Readable;
}

// The whole hive; a missing or damaged file is an empty one.
QJsonObject loadKeys()
{
    QJsonObject keys;
    // The state is dropped, so a damaged file yields an empty hive, and a later save writes only
    // what was built on that empty hive.
    readKeys(keys);
    return keys;
}

bool saveKeys(const QJsonObject &keys)
{
    const QString path = SettingsStoreFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes beside the target and renames on commit, so a failed save leaves the old
    // file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QJsonObject root;
    root.insert(KeysField, keys);
    file.write(QJsonDocument(root).toJson());
    if (!file.commit())
        return false;
    // Permissions are set to owner read and write after each commit, on the file just put in
    // place.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool findValue(const QString &path, const QString &name, QJsonObject &value)
{
    const QJsonObject keys = loadKeys();
    if (!keys.contains(path))
        return false;
    const QJsonObject values = keys.value(path).toObject().value(ValuesField).toObject();
    if (!values.contains(name))
        return false;
    value = values.value(name).toObject();
    return true;
}

bool writeTyped(const QString &path, const QString &name, const QString &type, const QJsonValue &data)
{
    QJsonObject keys = loadKeys();
    // A value can only be written under a key that already exists; otherwise nothing is saved.
    if (!keys.contains(path))
        return false;
    QJsonObject key = keys.value(path).toObject();
    QJsonObject values = key.value(ValuesField).toObject();
    QJsonObject value;
    value.insert(TypeField, type);
    value.insert(DataField, data);
    values.insert(name, value);
    key.insert(ValuesField, values);
    keys.insert(path, key);
    return saveKeys(keys);
}

// A stored number; the store's layout makes it a whole 32-bit value.
qint32 numberOf(const QJsonObject &value)
{
    // The layout check admits only whole numbers within the qint32 range, so the cast does not
    // truncate.
    return qint32(value.value(DataField).toDouble());
}

template<typename Integer>
bool readInteger(const QString &path, const QString &name, Integer &target)
{
    QJsonObject value;
    if (!findValue(path, name, value))
        return false;
    qint64 number = 0;
    const QString type = value.value(TypeField).toString();
    if (type == NumberType) {
        number = numberOf(value);
    } else if (type == TextType) {
        bool ok = false;
        // Text is parsed as a number and rounded: " 12.6 " gives 13, and "abc" fails.
        number = qRound64(value.value(DataField).toString().trimmed().toDouble(&ok));
        if (!ok)
            return false;
    } else {
        return true; // another kind of value: target unchanged
    }
    // A number that does not fit the setting is a failed read.
    if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
        return false;
    // For a qint16 target, a stored 40000 fails the range check above, and the target stays as it
    // was.
    target = Integer(number);
    return true;
}

} // namespace

QString SettingsStoreFile()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::home().filePath(".config");
    // With no XDG_CONFIG_HOME this is ~/.config, followed by the company and product folders and
    // settings.json.
    return QDir::cleanPath(configHome + '/' + CompanyName() + '/' + ProductName() + "/settings.json");
}

StoreState SettingsStoreState()
{
    QJsonObject keys;
    return readKeys(keys);
}

int MoveSettingsStoreAside(QString &aside)
{
    const QString path = SettingsStoreFile();
    // No companion suffixes are checked, only the bare dated name.
    const QString target = DatedNameBeside(path);
    // On failure errno is returned and aside stays untouched; a return of 0 means aside now holds
    // the new path.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        return errno;
    aside = target;
    return 0;
}

bool KeyExists(RegistryRoot, const QString &path)
{
    return loadKeys().contains(path);
}

bool CreateSettingsKey(RegistryRoot, const QString &path, const QString &classText)
{
    QJsonObject keys = loadKeys();
    // An existing key is left alone and reported as false; a new key starts with no values.
    if (keys.contains(path))
        return false;
    QJsonObject key;
    key.insert(ClassField, classText);
    key.insert(ValuesField, QJsonObject());
    keys.insert(path, key);
    return saveKeys(keys);
}

bool DeleteKey(RegistryRoot, const QString &path)
{
    QJsonObject keys = loadKeys();
    if (!keys.contains(path))
        return false;
    // Keys form one flat map, so only this exact path is removed, and keys whose paths start with
    // it remain.
    keys.remove(path);
    return saveKeys(keys);
}

bool ReadValue(RegistryRoot, const QString &path, const QString &name, QString &target)
{
    QJsonObject value;
    if (!findValue(path, name, value))
        return false;
    const QString type = value.value(TypeField).toString();
    if (type == TextType) {
        target = value.value(DataField).toString();
    } else if (type == NumberType) {
        // A number is returned as decimal text; any other value type returns true with the target
        // unchanged.
        target = QString::number(numberOf(value));
    }
    return true;
}

bool ReadValue(RegistryRoot, const QString &path, const QString &name, qint32 &target)
{
    return readInteger(path, name, target);
}

bool ReadValue(RegistryRoot, const QString &path, const QString &name, qint16 &target)
{
    return readInteger(path, name, target);
}

bool WriteValue(RegistryRoot, const QString &path, const QString &name, const QString &value)
{
    return writeTyped(path, name, TextType, value);
}

bool WriteValue(RegistryRoot, const QString &path, const QString &name, qint32 value)
{
    return writeTyped(path, name, NumberType, value);
}

bool WriteValue(RegistryRoot root, const QString &path, const QString &name, qint16 value)
{
    // The 16-bit value is widened and stored as REG_DWORD, the same as a qint32.
    return WriteValue(root, path, name, qint32(value));
}
