#include "core/texts.h"

#include <QFile>
#include <QHash>

namespace {

void readTable(const QString &resource, QHash<qint16, QString> &table)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        table.insert(qint16(line.left(tab).toInt()), QString::fromUtf8(line.mid(tab + 1)));
    }
}

// The program's original table, then the texts added since (numbers 8000 and
// up), kept in a file of their own so the original stays as it was listed.
QHash<qint16, QString> loadTable()
{
    QHash<qint16, QString> table;
    readTable(QStringLiteral(":/resources/texts.tsv"), table);
    readTable(QStringLiteral(":/resources/texts-added.tsv"), table);
    return table;
}

} // namespace

QString LoadText(qint16 number)
{
    static const QHash<qint16, QString> table = loadTable();
    const auto found = table.constFind(number);
    if (found != table.constEnd())
        return found.value();
    return QStringLiteral("<MISSING: %1>").arg(number);
}
