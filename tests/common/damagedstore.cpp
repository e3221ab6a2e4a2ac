/*
 * Supplies the data rows and the damaging step for tests of a spoiled settings store.
 * damageSettingsStore keeps the current contents, deletes the file and rebuilds that path in the
 * chosen broken form.
 */
#include "damagedstore.h"

#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

void addSettingsStoreDamageRows()
{
    QTest::addColumn<QString>("damage");
    for (const char *damage : {"comma", "type", "folder", "loop"})
        QTest::newRow(damage) << QString::fromLatin1(damage);
}

QByteArray damageSettingsStore(const QString &damage)
{
    const QString store = SettingsStoreFile();
    QFile file(store);
    QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(store);
    QDir().mkpath(QFileInfo(store).absolutePath());
    if (damage == QLatin1String("folder")) {
        QDir().mkpath(store + QStringLiteral("/inside"));
        return {};
    }
    if (damage == QLatin1String("loop")) {
        // The link points at its own path, so opening it never resolves.
        QFile::link(store, store);
        return {};
    }
    if (damage == QLatin1String("comma")) {
        // Every "}\n}" gains a comma, becoming "},\n}".
        contents.replace("}\n}", "},\n}");
    } else {
        // Every text value's data becomes a number.
        const QRegularExpression text(QStringLiteral("\"data\": \"[^\"]*\"(,\\s*\"type\": \"REG_SZ\")"));
        // Any other kind lands here: "data": "abc", "type": "REG_SZ" becomes "data": 100, "type":
        // "REG_SZ", only where data precedes type.
        contents = QString::fromUtf8(contents).replace(text, QStringLiteral("\"data\": 100\\1")).toUtf8();
    }
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return contents;
}
