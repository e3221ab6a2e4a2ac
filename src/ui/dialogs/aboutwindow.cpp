/*
 * Shows the credits window, a fixed-size dialog that paints its own picture instead of holding
 * child widgets. Loading happens in the constructor: the main window's icon, the form texts, the
 * fixed size, a screen-reader text matching the painted lines, and centring over the main window.
 * Any key or mouse press closes it, and ShowAboutWindow runs it modally as a local object.
 */
#include "ui/dialogs/aboutwindow.h"

#include "core/appstate.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "platform/appfolder.h"
#include "ui/core/formtexts.h"
#include "ui/core/modalwindow.h"
#include "ui/core/windowroutines.h"
#include "ui/mainwindow/mainwindow.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the usual close,
// minimise and maximise buttons.
frmCredits::frmCredits(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCredits"));
    setProperty("Tag", QStringLiteral("4107"));
    Form_Load();
}

namespace {

QString versionLine()
{
    return LoadText(8060) + QLatin1Char(' ') + appState().CurrentVersion;
}

} // namespace

// Qt sizes the client area in logical pixels on every screen scale, so the
// fixed size is the whole rule; the frame comes from the window system.
void frmCredits::Form_Load()
{
    if (frmMain *main = MainWindow())
        setWindowIcon(main->windowIcon());
    ApplyFormTexts(this);
    setFixedSize(ClientWidth, ClientHeight);
    // What the picture says, for screen readers.
    setAccessibleDescription(ProductName() + QLatin1Char('\n') + versionLine() + QLatin1Char('\n') + CompanyName());
    CenterOver(this, MainWindow());
}

// The credits artwork: a disc beside the product's name, version and maker.
void frmCredits::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, ClientHeight);
    sky.setColorAt(0, QColor(24, 42, 86));
    sky.setColorAt(1, QColor(8, 14, 30));
    painter.fillRect(rect(), sky);

    const QPointF centre(80, 120);
    QRadialGradient disc(centre, 60);
    disc.setColorAt(0.0, QColor(230, 230, 240));
    disc.setColorAt(0.5, QColor(160, 190, 230));
    disc.setColorAt(1.0, QColor(200, 160, 220));
    painter.setPen(QPen(QColor(250, 250, 255), 1.5));
    painter.setBrush(disc);
    painter.drawEllipse(centre, 60, 60);
    painter.setBrush(QColor(24, 42, 86));
    // A small disc in the background colour is drawn over the centre of the large one, so it reads
    // as the disc's hole.
    painter.drawEllipse(centre, 10, 10);

    painter.setPen(QColor(255, 255, 255));
    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    painter.setFont(title);
    // The text column starts right of the disc, which ends at x 140, and its 165-pixel width ends
    // at x 315, inside the 320-pixel client width.
    painter.drawText(QRectF(150, 70, 165, 40), Qt::AlignLeft | Qt::AlignVCenter, ProductName());
    QFont small = font();
    small.setPointSize(9);
    painter.setFont(small);
    painter.setPen(QColor(200, 210, 235));
    painter.drawText(QRectF(150, 112, 165, 20), Qt::AlignLeft | Qt::AlignVCenter, versionLine());
    painter.drawText(QRectF(150, 134, 165, 20), Qt::AlignLeft | Qt::AlignVCenter, CompanyName());
}

void frmCredits::keyPressEvent(QKeyEvent *)
{
    close();
}

void frmCredits::mousePressEvent(QMouseEvent *)
{
    close();
}

void ShowAboutWindow()
{
    frmCredits window(MainWindow());
    ShowModal(&window);
}
