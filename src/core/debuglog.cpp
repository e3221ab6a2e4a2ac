/*
 * Keeps the debug log in one static QFile, written only while appState().DebugMode is on;
 * otherwise each call returns false at once. Before the file is opened, WriteLog writes nothing
 * but still returns true. A failed open turns DebugMode off, so later calls skip logging. A failed
 * open or close is reported in a message box.
 */
#include "core/debuglog.h"

#include "core/appstate.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/texts.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <cerrno>
#include <cstdio>

namespace {
QFile &logFile()
{
    static QFile file;
    return file;
}
} // namespace

bool OpenDebugLog(const QString &path)
{
    if (!appState().DebugMode)
        return false;
    QFile &file = logFile();
    // Reopening closes a log already open, so one path is written at a time.
    if (file.isOpen())
        file.close();
    file.setFileName(path);
    // errno is cleared before the open, so a stale value from earlier calls does not appear in the
    // message.
    errno = 0;
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    const int error = errno;
    appState().DebugMode = false;
    MessageBox(QStringLiteral("Error %1: ").arg(error) + LoadText(6001) + ": \"" + path + "\"\r\n" + LoadText(6002),
               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Debug.Log"));
    return false;
}

bool WriteLog(const QString &text)
{
    if (!appState().DebugMode)
        return false;
    QFile &file = logFile();
    if (file.isOpen()) {
        // Flushed line by line, so the trace survives a crash.
        file.write((QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + ": " + text + "\r\n").toUtf8());
        file.flush();
    }
    return true;
}

void WriteLogAlways(const QString &text)
{
    WriteLog(text);
    std::fprintf(stderr, "quillora: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool CloseDebugLog()
{
    if (!appState().DebugMode)
        return false;
    QFile &file = logFile();
    // A log that was never opened counts as flushed, so closing it succeeds unless the file
    // reports an error.
    const bool flushed = !file.isOpen() || file.flush();
    file.close();
    if (flushed && file.error() == QFileDevice::NoError)
        return true;
    MessageBox(LoadText(6000), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Debug.Log"));
    return false;
}

QString BurnerLogPath()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("burner.log"));
}

void DeleteBurnerLog()
{
    // The recording engine's trace file is removed only in debug mode.
    if (appState().DebugMode)
        RemoveFile(BurnerLogPath());
}
