/*
 * Sends one desktop notification through the freedesktop Notify call, made without waiting, when a
 * long job ends and the user is away. A process-wide pointer holds the installed notifier, and
 * NotifyJobEnded forwards to it. Each notifier logs a failure only once, whether the cause is a
 * missing bus or an error answer.
 */
#include "ui/desktop/jobnotifier.h"

#include "core/debuglog.h"
#include "core/texts.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>
#include <utility>

namespace {

// A QPointer turns null by itself when the notifier is destroyed, so NotifyJobEnded then does
// nothing.
QPointer<JobNotifier> g_notifier;

// The desktop sorts and words notifications by these categories.
QString categoryOf(JobNotifier::Outcome outcome)
{
    switch (outcome) {
    case JobNotifier::Outcome::Done:
        return QStringLiteral("transfer.complete");
    case JobNotifier::Outcome::Failed:
        return QStringLiteral("transfer.error");
    case JobNotifier::Outcome::Cancelled:
        break;
    }
    return QStringLiteral("transfer");
}

} // namespace

JobNotifier::JobNotifier(const QDBusConnection &sessionBus, std::function<bool()> userAway, QObject *parent)
    : QObject(parent)
    , m_bus(sessionBus)
    , m_userAway(userAway ? std::move(userAway) : [] { return QApplication::activeWindow() == nullptr; })
{
}

bool JobNotifier::jobEnded(Outcome outcome, const QString &summary, const QString &body)
{
    if (!m_userAway())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Urgency 2, critical in the notification spec, is used for failures; 1, normal, is used for
    // every other outcome.
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), QStringLiteral("com.velmont.Quillora")},
        {QStringLiteral("category"), categoryOf(outcome)},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(outcome == Outcome::Failed ? 2 : 1))}};
    // Notify's arguments in order: application name, then 0 so a new notification is made rather
    // than one replaced, then icon name, summary, body, no actions, the hints, and finally -1 to
    // leave the timeout to the server.
    call << LoadText(5350) << uint(0) << QStringLiteral("quillora") << summary << body << QStringList() << hints
         << qint32(-1);
    if (!m_bus.isConnected()) {
        if (!std::exchange(m_failureLogged, true))
            WriteLog(QStringLiteral("no desktop notifications: no session bus"));
        // True is returned even though nothing was sent, since the user was away; false only ever
        // means the user was at the program.
        return true;
    }
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        if (answer->isError() && !std::exchange(m_failureLogged, true))
            WriteLog(QStringLiteral("no desktop notifications: ") + answer->error().message());
    });
    return true;
}

void SetJobNotifier(JobNotifier *notifier)
{
    g_notifier = notifier;
}

void NotifyJobEnded(JobNotifier::Outcome outcome, const QString &summary, const QString &body)
{
    if (g_notifier)
        g_notifier->jobEnded(outcome, summary, body);
}
