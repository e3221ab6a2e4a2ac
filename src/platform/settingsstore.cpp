#include "platform/settingsstore.h"

#include "platform/appfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <limits>

namespace {

const QString KeysField = QStringLiteral("keys");
const QString ClassField = QStringLiteral("class");
const QString ValuesField = QStringLiteral("values");
const QString TypeField = QStringLiteral("type");
const QString DataField = QStringLiteral("data");
const QString TextType = QStringLiteral("REG_SZ");
const QString NumberType = QStringLiteral("REG_DWORD");

// The whole hive; a missing or damaged file is an empty one.
QJsonObject loadKeys()
{
    QFile file(SettingsStoreFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.object().value(KeysField).toObject();
}

bool saveKeys(const QJsonObject &keys)
{
    const QString path = SettingsStoreFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QJsonObject root;
    root.insert(KeysField, keys);
    file.write(QJsonDocument(root).toJson());
    if (!file.commit())
        return false;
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

// A stored number as a 32-bit value; false when the data is not one.
bool numberOf(const QJsonObject &value, qint32 &number)
{
    const double data = value.value(DataField).toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!(data >= std::numeric_limits<qint32>::min() && data <= std::numeric_limits<qint32>::max()))
        return false;
    number = qint32(data);
    return true;
}

template <typename Integer>
bool readInteger(const QString &path, const QString &name, Integer &target)
{
    QJsonObject value;
    if (!findValue(path, name, value))
        return false;
    qint64 number = 0;
    const QString type = value.value(TypeField).toString();
    if (type == NumberType) {
        qint32 stored = 0;
        if (!numberOf(value, stored))
            return false;
        number = stored;
    } else if (type == TextType) {
        bool ok = false;
        number = qRound64(value.value(DataField).toString().trimmed().toDouble(&ok));
        if (!ok)
            return false;
    } else {
        return true; // another kind of value: target unchanged
    }
    // A number that does not fit the setting is a failed read.
    if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
        return false;
    target = Integer(number);
    return true;
}

} // namespace

QString SettingsStoreFile()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::home().filePath(".config");
    return QDir::cleanPath(configHome + '/' + CompanyName() + '/' + ProductName() + "/settings.json");
}

bool KeyExists(RegistryRoot, const QString &path)
{
    return loadKeys().contains(path);
}

bool CreateSettingsKey(RegistryRoot, const QString &path, const QString &classText)
{
    QJsonObject keys = loadKeys();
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
        qint32 number = 0;
        if (!numberOf(value, number))
            return false;
        target = QString::number(number);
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
    return WriteValue(root, path, name, qint32(value));
}
