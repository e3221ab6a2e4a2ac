#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

// Tells the desktop how a long job ended (a burn, a conversion of many
// files, a scan) when the user is elsewhere, that is when no window of the
// program is the active one: one notification per job, through
// org.freedesktop.Notifications. The call never waits; without the service
// nothing shows and one log line says so.
class JobNotifier : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Cancelled };

    // userAway says whether the user is elsewhere; by default, when no window
    // of the program is active.
    explicit JobNotifier(const QDBusConnection &sessionBus, std::function<bool()> userAway = {},
                         QObject *parent = nullptr);

    // False when the user is at the program and nothing was sent.
    bool jobEnded(Outcome outcome, const QString &summary, const QString &body);

private:
    QDBusConnection m_bus;
    std::function<bool()> m_userAway;
    bool m_failureLogged = false;
};

// The program's notifier; the windows report their jobs' ends to it (nothing
// happens before one is installed).
void SetJobNotifier(JobNotifier *notifier);
void NotifyJobEnded(JobNotifier::Outcome outcome, const QString &summary, const QString &body);
