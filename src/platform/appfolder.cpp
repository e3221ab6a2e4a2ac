/*
 * Derives the application folder. A set environment override wins after it is made absolute and
 * cleaned; otherwise XDG_DATA_HOME, or ~/.local/share when that is unset, gets the company and
 * product folders appended.
 */
#include "platform/appfolder.h"

#include <QDir>
#include <QStandardPaths>

QString CompanyName()
{
    return QStringLiteral("Velmont");
}

QString ProductName()
{
    return QStringLiteral("Quillora");
}

QString ApplicationFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("QUILLORA_HOME");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::home().filePath(".local/share");
    return QDir::cleanPath(dataHome + '/' + CompanyName() + '/' + ProductName());
}
