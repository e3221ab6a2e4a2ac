/*
 * Keeps one shared table of small list icons, keyed by short names, and lets tree items take an
 * icon by key. The table starts with painted badges and is built on the first call that needs it.
 * AddListIcon adds entries to it or replaces them. SetItemImage stores the key next to the icon,
 * so ItemImage can read the key back later.
 */
#include "ui/core/listicons.h"

#include "ui/core/itemkeys.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

// A 16-pixel badge: a coloured rounded square with a short glyph.
QIcon badge(const QColor &colour, const QString &glyph)
{
    // A new pixmap's contents are undefined, so it is cleared to transparent first; the corners
    // outside the rounded square then stay see-through.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    // The half-pixel offset puts the one-pixel outline on pixel centres, and a 15-pixel square
    // keeps it inside the 16 pixels.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return QIcon(picture);
}

QHash<QString, QIcon> &icons()
{
    // A local static is built on the first call, when a GUI application is already running, which
    // pixmaps need.
    static QHash<QString, QIcon> list{
        {QStringLiteral("cat"), badge(QColor(200, 150, 40), QStringLiteral("♫"))},
        {QStringLiteral("cds"), badge(QColor(90, 90, 160), QStringLiteral("CD"))},
        {QStringLiteral("mp3"), badge(QColor(40, 120, 200), QStringLiteral("M"))},
        {QStringLiteral("wav"), badge(QColor(40, 160, 90), QStringLiteral("W"))},
        {QStringLiteral("link"), badge(QColor(120, 60, 160), QStringLiteral("@"))},
        {QStringLiteral("cd"), badge(QColor(150, 150, 170), QStringLiteral("○"))},
        {QStringLiteral("cd-gebrannt"), badge(QColor(200, 70, 50), QStringLiteral("●"))},
        {QStringLiteral("aktTrack"), badge(QColor(230, 120, 0), QStringLiteral("▶"))},
        {QStringLiteral("defCat"), badge(QColor(220, 180, 60), QStringLiteral("▤"))},
    };
    return list;
}

} // namespace

bool HasListIcon(const QString &key)
{
    return icons().contains(key);
}

QIcon ListIcon(const QString &key)
{
    // An unknown key gives a null icon; HasListIcon tells the two cases apart.
    return icons().value(key);
}

void AddListIcon(const QString &key, const QIcon &icon)
{
    // An existing key is replaced, not duplicated.
    icons().insert(key, icon);
}

void SetItemImage(QTreeWidgetItem *item, const QString &key)
{
    item->setIcon(0, ListIcon(key));
    // The key is stored even when it is unknown, in which case the item shows a null icon but
    // still reports the key.
    item->setData(0, ItemImageRole, key);
}
