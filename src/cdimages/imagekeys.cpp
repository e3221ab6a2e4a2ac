/*
 * Reads and builds the short keys that identify images in the CD combo and the tree.
 */
#include "cdimages/imagekeys.h"

qint32 CDKeyNumber(const QString &key)
{
    bool ok = false;
    // The first three characters are skipped, so "CD:7" and "Nr:7" both give 7.
    const qint32 nr = key.mid(3).toInt(&ok);
    return ok ? nr : 0;
}

QString CDComboKey(qint32 nr)
{
    return QStringLiteral("Nr:") + QString::number(nr);
}
