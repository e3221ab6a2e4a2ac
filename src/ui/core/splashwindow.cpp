/*
 * Builds the splash window in code: a painted gradient picture with two text lines, a wait frame
 * over Label1, a hidden version label, and a progress bar shown only while the database is being
 * synchronised. One instance lives in g_splash. LoadSplash creates it when needed, Splash returns
 * it, and UnloadSplash hides and deletes it. The destructor clears the pointer when the window is
 * deleted some other way.
 */
#include "ui/core/splashwindow.h"

#include "core/texts.h"
#include "ui/core/formtexts.h"
#include "ui/core/windowroutines.h"
#include "ui/library/synchviews.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

frmSplash *g_splash = nullptr;

constexpr int DesignWidthTwips = 8190;
constexpr int DesignHeightTwips = 6870;

// Our own splash picture: the product name over a dark blue gradient.
QPixmap splashPicture(const QSize &size)
{
    // No transparent fill is needed: the gradient covers the whole rectangle.
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(5, 10, 30));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(230, 200, 90));
    QFont title = painter.font();
    title.setPointSize(36);
    title.setBold(true);
    painter.setFont(title);
    // The title band is 80 pixels tall and starts a fifth of the way down; the second line sits
    // directly below it, at +80.
    painter.drawText(QRect(0, size.height() / 5, size.width(), 80), Qt::AlignCenter, LoadText(5350));
    QFont maker = painter.font();
    maker.setPointSize(12);
    maker.setBold(false);
    painter.setFont(maker);
    painter.setPen(QColor(200, 210, 230));
    painter.drawText(QRect(0, size.height() / 5 + 80, size.width(), 30), Qt::AlignCenter, LoadText(1001));
    return picture;
}

QLabel *whiteLabel(QWidget *parent, const char *name, const char *tag, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("Tag", tag);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmSplash");
    setProperty("Tag", "1001");

    Progress = new QProgressBar(this);
    Progress->setObjectName("Progress");
    Progress->setTextVisible(false);
    Progress->setFixedHeight(18);
    Progress->setVisible(false);

    const int width = twipsToPixels(DesignWidthTwips);
    // The window starts short by the progress bar's height plus 10, and SynchOnSplash adds the
    // same amount back when it shows the bar.
    const int height = twipsToPixels(DesignHeightTwips) - (Progress->height() + 10);
    setFixedSize(width, height);

    m_picture = new QLabel(this);
    m_picture->setGeometry(0, 0, width, height);
    // Painted at the fixed size just set, so the picture fills the window exactly.
    m_picture->setPixmap(splashPicture(size()));

    frmWait = new QFrame(this);
    frmWait->setObjectName("frmWait");
    // Same rectangle as Label1 below, so the frame hides Label1 completely.
    frmWait->setGeometry(20, height - 90, width - 40, 60);
    // The frame covers Label1 until it is hidden: it paints the picture's
    // piece behind it rather than letting both texts show.
    QPalette waitPalette = frmWait->palette();
    // The brush is the copied piece of the picture under the frame's rectangle, so the frame looks
    // like part of the picture.
    waitPalette.setBrush(QPalette::Window, QBrush(m_picture->pixmap().copy(frmWait->geometry())));
    frmWait->setPalette(waitPalette);
    frmWait->setAutoFillBackground(true);
    lblWait = whiteLabel(frmWait, "lblWait", "5331", true);
    auto *waitLayout = new QVBoxLayout(frmWait);
    waitLayout->addWidget(lblWait);

    Label1 = whiteLabel(this, "Label1", "5001", false);
    Label1->setGeometry(20, height - 90, width - 40, 60);
    // Later children stack above earlier ones; these two lowers give the order picture, Label1,
    // frmWait, then the rest.
    Label1->lower();
    m_picture->lower();

    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setVisible(false);

    Progress->setGeometry(20, height - 22, width - 40, Progress->height());
    // Keeps the bar above the picture and the labels.
    Progress->raise();

    ApplyFormTexts(this);
    // Centred only after the fixed size is set, so the centring uses the final size.
    CenterOnScreen(this);
}

frmSplash::~frmSplash()
{
    // Only the registered instance clears the pointer; deleting any other frmSplash leaves it
    // alone.
    if (g_splash == this)
        g_splash = nullptr;
}

void frmSplash::SynchOnSplash()
{
    const int grow = Progress->height() + 10;
    // Grows by exactly what the constructor took off; the picture is repainted at the new size and
    // the bar moved to 10 pixels above the bottom.
    setFixedSize(width(), height() + grow);
    m_picture->setGeometry(0, 0, width(), height());
    m_picture->setPixmap(splashPicture(size()));
    Progress->move(Progress->x(), height() - Progress->height() - 10);
    Progress->setVisible(true);
    // repaint draws at once rather than scheduling a paint, so the grown window and bar show
    // before SynchDatabase starts.
    repaint();
    SynchDatabase(Progress);
}

frmSplash *Splash()
{
    return g_splash;
}

frmSplash *LoadSplash()
{
    if (!g_splash)
        g_splash = new frmSplash;
    return g_splash;
}

void UnloadSplash()
{
    if (!g_splash)
        return;
    frmSplash *splash = g_splash;
    splash->hide();
    // Cleared before the delete, so Splash() returns null while the window is being destroyed and
    // the destructor's check finds nothing to clear.
    g_splash = nullptr;
    delete splash;
}
