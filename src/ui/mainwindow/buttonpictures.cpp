/*
 * Draws the toolbar button pictures in code. Each glyph is a painter function on a 24-unit grid.
 * drawPicture scales a glyph to 32 or 24 pixels and renders it normal, pressed or disabled.
 * drawSets builds one image list per state, holding the glyphs in table order. TopIconSets and
 * BotIconSets build their sets on the first call and keep them in statics, and
 * ImageList::ListImage reads a set by a 1-based number.
 */
#include "ui/mainwindow/buttonpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// The pixel sizes of the top and bottom pictures; each glyph is scaled from 24 units to these.
constexpr int TopSize = 32;
constexpr int BotSize = 24;

using Glyph = std::function<void(QPainter &)>;

// Glyphs are drawn on a 24-unit grid and scaled to the picture.
void polygon(QPainter &p, std::initializer_list<QPointF> points)
{
    // The polygon is filled with the current brush and outlined with the current pen.
    p.drawPolygon(QPolygonF(points));
}

void disc(QPainter &p)
{
    // The disc spans x 3..19 around (11,12). The white hub leaves the brush white for any later
    // filled shape of the same glyph.
    p.drawEllipse(QPointF(11, 12), 8, 8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11, 12), 2, 2);
}

void badge(QPainter &p, QColor colour, bool plus)
{
    // Pen only: a horizontal stroke centred at (19,19), plus a vertical one for the plus form.
    p.setPen(QPen(colour, 2.5));
    p.drawLine(QPointF(16, 19), QPointF(22, 19));
    if (plus)
        p.drawLine(QPointF(19, 16), QPointF(19, 22));
}

void cross(QPainter &p, QColor colour)
{
    p.setPen(QPen(colour, 2.5));
    p.drawLine(QPointF(15, 15), QPointF(22, 22));
    p.drawLine(QPointF(22, 15), QPointF(15, 22));
}

void arrowRight(QPainter &p, qreal x, qreal y)
{
    // A shaft of 9 units, then a head from x+9 to x+13. The head is filled with the current brush,
    // so callers set the brush to the ink first.
    p.drawLine(QPointF(x, y), QPointF(x + 9, y));
    polygon(p, {QPointF(x + 9, y - 3.5), QPointF(x + 13, y), QPointF(x + 9, y + 3.5)});
}

void speaker(QPainter &p)
{
    polygon(p, {QPointF(3, 9), QPointF(7, 9), QPointF(12, 4), QPointF(12, 20), QPointF(7, 15), QPointF(3, 15)});
}

// Buttons 0..11: search, update, import, export, (unused), new image, save
// image, delete image, burn, text export, test, cancel.
const Glyph TopGlyphs[12] = {
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        // p.pen().color() is the ink that drawPicture set, so a glyph can restyle the pen without
        // knowing the state.
        p.setPen(QPen(p.pen().color(), 2.5));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.setPen(QPen(p.pen().color(), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
    },
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(p.pen().color(), 2.5));
        // Qt arc angles are in sixteenths of a degree: the arc starts at 30 degrees and runs 280,
        // leaving an 80-degree gap where the arrowhead sits.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
        p.setBrush(p.pen().color());
        polygon(p, {QPointF(17, 2), QPointF(21, 9), QPointF(14, 9)});
    },
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        // An outline box with the arrow entering it from the left.
        p.drawRect(QRectF(10, 4, 11, 16));
        p.setBrush(p.pen().color());
        p.setPen(QPen(p.pen().color(), 2.5));
        arrowRight(p, 1, 12);
    },
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        // The box sits to the left and the arrow leaves it to the right.
        p.drawRect(QRectF(3, 4, 11, 16));
        p.setBrush(p.pen().color());
        p.setPen(QPen(p.pen().color(), 2.5));
        arrowRight(p, 9, 12);
    },
    [](QPainter &) {},
    [](QPainter &p) {
        disc(p);
        badge(p, QColor(0, 140, 0), true);
    },
    [](QPainter &p) {
        // A filled square with two white rectangles drawn over it.
        p.drawRect(QRectF(4, 4, 16, 16));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 4, 10, 6));
        p.drawRect(QRectF(7, 13, 10, 7));
    },
    [](QPainter &p) {
        disc(p);
        cross(p, QColor(200, 0, 0));
    },
    [](QPainter &p) {
        disc(p);
        p.setBrush(QColor(230, 80, 0));
        // The flame is filled with its own colour and no outline.
        p.setPen(Qt::NoPen);
        polygon(p,
                {QPointF(18, 23), QPointF(14, 18), QPointF(17, 11), QPointF(19, 15), QPointF(22, 12), QPointF(22, 19)});
    },
    [](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 14, 18));
        // Lines at y 7, 10, 13 and 16; the loop stops because 19 exceeds 17.
        for (int y = 7; y <= 17; y += 3)
            p.drawLine(QPointF(8, y), QPointF(16, y));
    },
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(p.pen().color(), 3));
        p.drawLine(QPointF(5, 5), QPointF(19, 5));
        p.drawLine(QPointF(12, 5), QPointF(12, 20));
    },
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        // This pen's red is fixed, so the cross keeps the same colour in every state, disabled
        // included.
        p.setPen(QPen(QColor(200, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
    },
};

// Buttons 12..25: play, pause, stop, next, forward, back, to the start,
// (unused), shuffle, loop, autoplay, play list, volume down, volume up.
const Glyph BotGlyphs[14] = {
    [](QPainter &p) {
        // A single right-pointing triangle.
        polygon(p, {QPointF(7, 4), QPointF(19, 12), QPointF(7, 20)});
    },
    [](QPainter &p) {
        p.drawRect(QRectF(6, 5, 4, 14));
        p.drawRect(QRectF(14, 5, 4, 14));
    },
    [](QPainter &p) { p.drawRect(QRectF(6, 6, 12, 12)); },
    [](QPainter &p) {
        polygon(p, {QPointF(5, 5), QPointF(15, 12), QPointF(5, 19)});
        // A triangle followed by a bar at its tip.
        p.drawRect(QRectF(16, 5, 3, 14));
    },
    [](QPainter &p) {
        // Two triangles touching at x 12, pointing right.
        polygon(p, {QPointF(3, 6), QPointF(12, 12), QPointF(3, 18)});
        polygon(p, {QPointF(12, 6), QPointF(21, 12), QPointF(12, 18)});
    },
    [](QPainter &p) {
        // The forward glyph mirrored, pointing left.
        polygon(p, {QPointF(21, 6), QPointF(12, 12), QPointF(21, 18)});
        polygon(p, {QPointF(12, 6), QPointF(3, 12), QPointF(12, 18)});
    },
    [](QPainter &p) {
        p.drawRect(QRectF(5, 5, 3, 14));
        polygon(p, {QPointF(19, 5), QPointF(9, 12), QPointF(19, 19)});
    },
    [](QPainter &) {},
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(p.pen().color(), 2));
        // Two crossing strokes, each ending at a filled arrowhead on the right.
        p.drawLine(QPointF(3, 7), QPointF(17, 17));
        p.drawLine(QPointF(3, 17), QPointF(17, 7));
        p.setBrush(p.pen().color());
        polygon(p, {QPointF(16, 4), QPointF(21, 7), QPointF(16, 10)});
        polygon(p, {QPointF(16, 14), QPointF(21, 17), QPointF(16, 20)});
    },
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(p.pen().color(), 2));
        // A rounded loop outline with one arrowhead on its top edge.
        p.drawRoundedRect(QRectF(4, 7, 16, 10), 4, 4);
        p.setBrush(p.pen().color());
        polygon(p, {QPointF(12, 4), QPointF(16, 7), QPointF(12, 10)});
    },
    [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(p.pen().color(), 2.5));
        // Three strokes forming a letter A shape.
        p.drawLine(QPointF(6, 20), QPointF(12, 4));
        p.drawLine(QPointF(12, 4), QPointF(18, 20));
        p.drawLine(QPointF(8, 14), QPointF(16, 14));
    },
    [](QPainter &p) {
        // Rows at y 6, 12 and 18, each a small square followed by a long bar.
        for (int y = 6; y <= 18; y += 6) {
            p.drawRect(QRectF(4, y - 1, 2, 2));
            p.drawRect(QRectF(8, y - 1, 12, 2));
        }
    },
    [](QPainter &p) {
        speaker(p);
        p.setPen(QPen(p.pen().color(), 2.5));
        // Volume down adds a minus beside the speaker; volume up adds a crossing stroke to make a
        // plus.
        p.drawLine(QPointF(15, 12), QPointF(21, 12));
    },
    [](QPainter &p) {
        speaker(p);
        p.setPen(QPen(p.pen().color(), 2.5));
        p.drawLine(QPointF(15, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 9), QPointF(18, 15));
    },
};

QPixmap drawPicture(const Glyph &glyph, int size, int state)
{
    QPixmap picture(size, size);
    // The transparent fill leaves only the frame and the glyph visible.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (state == ButtonPressed) {
        // Sunken frame: pressed, or a toggle that is on.
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(200, 214, 236));
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    }
    // Every glyph draws in this ink unless it sets its own colour.
    const QColor ink = state == ButtonDisabled ? QColor(160, 160, 160) : QColor(30, 60, 120);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(ink);
    // Example: a 32-pixel top picture gives a scale of 32/24, about 1.333, so grid point (24,24)
    // lands on the picture's corner.
    const qreal scale = size / 24.0;
    p.scale(scale, scale);
    if (state == ButtonPressed)
        p.translate(0.6, 0.6);
    glyph(p);
    return picture;
}

template<size_t N>
PictureSets drawSets(const Glyph (&glyphs)[N], int size)
{
    PictureSets sets;
    // The outer loop runs over the states, so sets[state].images holds one picture per glyph in
    // table order. The empty glyphs still take a slot, which keeps the numbers in line with the
    // buttons.
    for (int state = 0; state < 3; ++state) {
        for (const Glyph &glyph : glyphs)
            sets[size_t(state)].images.append(drawPicture(glyph, size, state));
    }
    return sets;
}

} // namespace

QPixmap ImageList::ListImage(int index) const
{
    // Numbering is 1-based: 1 is images[0]. An index of 0, a negative index or one past the end
    // gives a null pixmap.
    return index >= 1 && index <= images.size() ? images.at(index - 1) : QPixmap();
}

const PictureSets &TopIconSets()
{
    // The sets are built on the first call only, and later calls return the same ones. Since these
    // are QPixmaps, the first call needs a QGuiApplication to exist.
    static const PictureSets sets = drawSets(TopGlyphs, TopSize);
    return sets;
}

const PictureSets &BotIconSets()
{
    static const PictureSets sets = drawSets(BotGlyphs, BotSize);
    return sets;
}
