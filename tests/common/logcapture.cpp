/*
 * Switches the debug log on into a chosen file for one test's lifetime and reads its lines back
 * without their time prefix.
 */
#include "logcapture.h"

#include "core/appstate.h"
#include "core/debuglog.h"

#include <QFile>

LogCapture::LogCapture(const QString &path)
    : m_path(path)
{
    appState().DebugMode = true;
    OpenDebugLog(path);
}

LogCapture::~LogCapture()
{
    CloseDebugLog();
    appState().DebugMode = false;
}

QStringList LogCapture::lines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    const QStringList raw = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : raw) {
        // "HH:mm:ss: text"
        const qsizetype separator = line.indexOf(QStringLiteral(": "));
        // For "12:30:05: Burn started" the first ": " follows the seconds, giving "Burn started";
        // a line without ": " is kept whole.
        result.append(separator < 0 ? line : line.mid(separator + 2));
    }
    return result;
}
