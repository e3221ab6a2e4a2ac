/*
 * Shows the compiled-in help page in one help window shared by every call. A static guarded
 * pointer keeps the window while it exists, and since it deletes itself on close, the next call
 * builds a fresh one.
 */
#include "ui/mainwindow/helpwindow.h"

#include "core/fileroutines.h"
#include "core/texts.h"
#include "ui/core/windowroutines.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

QString HelpFilePath()
{
    return JoinPath(QStringLiteral(":/resources/help"), LoadText(7003));
}

void ShowHelpWindow(QWidget *owner, const QString &path)
{
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser(owner);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("frmHelp"));
        window->setWindowTitle(LoadText(1001));
        window->setOpenExternalLinks(false);
        window->resize(640, 480);
        CloseOnEscape(window);
    }
    // ":/resources/help/x" becomes "qrc:/resources/help/x".
    window->setSource(QUrl(QLatin1String("qrc") + path));
    window->show();
    window->raise();
}
