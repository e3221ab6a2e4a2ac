/*
 * Counts holds and keeps one sleep lock while the count is above zero. It asks logind on the
 * system bus first, and falls back to the desktop portal on the session bus when logind is absent
 * or refuses. Each request carries an attempt number that release bumps, so answers arriving after
 * the last hold is dropped are discarded, and a portal request granted too late is closed at once.
 */
#include "ui/desktop/sleepinhibitor.h"

#include "core/debuglog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// This is the longest wait for either bus's answer; a timeout comes back as an error reply.
constexpr int CallTimeoutMs = 5000;
// The portal's flags: suspending and idling.
constexpr uint PortalSuspendAndIdle = 4 | 8;

} // namespace

SleepInhibitor::SleepInhibitor(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                               const QString &reason, QObject *parent)
    : QObject(parent)
    , m_system(systemBus)
    , m_session(sessionBus)
    , m_reason(reason)
{
}

SleepInhibitor::~SleepInhibitor()
{
    *m_alive = false;
    release();
}

std::shared_ptr<void> SleepInhibitor::hold()
{
    // Only the first of overlapping holds sends a request; later holds just add to the count.
    if (m_holds++ == 0)
        take();
    std::weak_ptr<bool> alive = m_alive;
    // The pointer only marks the hold; nothing is freed with it.
    return std::shared_ptr<void>(static_cast<void *>(this), [this, alive](void *) {
        // Once the inhibitor is destroyed its flag has expired, and a late-dropped hold does
        // nothing; otherwise, dropping the last hold releases the lock.
        if (alive.lock() && --m_holds == 0)
            release();
    });
}

void SleepInhibitor::take()
{
    // A fresh attempt number is taken here; the portal fallback reuses it, so both answers of one
    // attempt are checked against the same value.
    const quint64 attempt = ++m_attempt;
    if (!m_system.isConnected())
        return takeFromPortal();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Arguments: what to inhibit, who asks, why, and block mode, which holds the lock as long as
    // the returned descriptor stays open.
    call << QStringLiteral("sleep:idle") << QStringLiteral("Quillora") << m_reason << QStringLiteral("block");
    auto *watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, attempt, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (attempt != m_attempt || m_holds == 0)
            return; // the descriptor closes with the reply
        if (reply.isError()) {
            WriteLog(QStringLiteral("sleep inhibitor: logind refused (") + reply.error().message()
                     + QStringLiteral("), asking the desktop portal"));
            return takeFromPortal();
        }
        // Keeping the descriptor keeps the lock; release resets it, which closes it.
        m_lock = reply.value();
        WriteLog(QStringLiteral("sleep inhibitor: held through logind"));
        Q_EMIT lockChanged(true);
    });
}

void SleepInhibitor::takeFromPortal()
{
    const quint64 attempt = m_attempt;
    if (!m_session.isConnected()) {
        WriteLog(QStringLiteral("sleep inhibitor: no bus, the job runs without one"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << QString() << PortalSuspendAndIdle << QVariantMap{{QStringLiteral("reason"), m_reason}};
    auto *watcher = new QDBusPendingCallWatcher(m_session.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, attempt, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            WriteLog(QStringLiteral("sleep inhibitor: none (") + reply.error().message() + QLatin1Char(')'));
            return;
        }
        // The request path is stored before the stale check, so release can close a request that
        // is no longer needed.
        m_portalRequest = reply.value().path();
        if (attempt != m_attempt || m_holds == 0)
            return release();
        WriteLog(QStringLiteral("sleep inhibitor: held through the desktop portal"));
        Q_EMIT lockChanged(true);
    });
}

void SleepInhibitor::release()
{
    // Bumping the attempt invalidates any answer still on the way.
    ++m_attempt;
    // This is read before the descriptor and request are cleared, because locked() looks at both.
    const bool wasLocked = locked();
    m_lock = QDBusUnixFileDescriptor();
    if (!m_portalRequest.isEmpty()) {
        m_session.asyncCall(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), m_portalRequest,
                                           QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")));
        m_portalRequest.clear();
    }
    if (wasLocked) {
        WriteLog(QStringLiteral("sleep inhibitor: released"));
        if (*m_alive)
            Q_EMIT lockChanged(false);
    }
}
