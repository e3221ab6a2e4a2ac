/*
 * When QUILLORA_SHOTS names a folder, an application-wide filter saves a PNG of each named
 * top-level window shortly after it is shown. saveScreenshot can also be called directly, with an
 * optional suffix. If the variable is empty or unset, no filter is installed and nothing is saved.
 */
#include "ui/platform/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

QString shotsFolder()
{
    return qEnvironmentVariable("QUILLORA_SHOTS");
}

class ShowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && !widget->objectName().isEmpty()) {
                QPointer<QWidget> guard(widget);
                // After the first paint, so the picture shows the contents.
                QTimer::singleShot(200, widget, [guard] {
                    if (guard && guard->isVisible())
                        saveScreenshot(guard);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void saveScreenshot(QWidget *window, const char *suffix)
{
    const QString folder = shotsFolder();
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    QString base = window->objectName();
    if (suffix)
        base += '-' + QString::fromLatin1(suffix);
    QString path = QDir(folder).filePath(base + ".png");
    // Existing files are kept: if "frmNet.png" is taken the shot becomes "frmNet-2.png", then
    // "-3", and so on.
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(base).arg(n));
    window->grab().save(path);
}

void installScreenshotRecorder()
{
    if (shotsFolder().isEmpty())
        return;
    qApp->installEventFilter(new ShowWatcher(qApp));
}
