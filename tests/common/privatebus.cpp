/*
 * Runs a private dbus-daemon child and keeps the bus address it prints; destroying the object
 * kills the process and waits for it to exit.
 */
#include "privatebus.h"

PrivateBus::~PrivateBus()
{
    m_daemon.kill();
    m_daemon.waitForFinished();
}

bool PrivateBus::start(const QString &socketPath)
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--address=unix:path=") + socketPath});
    if (!m_daemon.waitForReadyRead(10000))
        return false;
    // --print-address=1 sends the address to stdout, so the first line read is the address; an
    // empty line means failure.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}
