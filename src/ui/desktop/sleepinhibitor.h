#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <memory>

// Keeps the machine from going to sleep (or idling into it) while at least
// one hold is alive: logind's Inhibit("sleep:idle") on the system bus, whose
// descriptor releases the lock when closed (also when the program is
// killed); where there is no logind, the desktop portal's Inhibit on the
// session bus. The calls never wait: a hold is taken at once and the lock
// follows when the bus answers. Without either bus a hold does nothing but
// write one log line.
class SleepInhibitor : public QObject {
    Q_OBJECT
public:
    SleepInhibitor(const QDBusConnection &systemBus, const QDBusConnection &sessionBus, const QString &reason,
                   QObject *parent = nullptr);
    ~SleepInhibitor() override;

    // The lock is held until every returned hold is gone.
    std::shared_ptr<void> hold();

    bool locked() const { return m_lock.isValid() || !m_portalRequest.isEmpty(); }

Q_SIGNALS:
    void lockChanged(bool locked);

private:
    void take();
    void takeFromPortal();
    void release();

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_reason;
    int m_holds = 0;
    quint64 m_attempt = 0; // answers to an earlier attempt find it changed
    QDBusUnixFileDescriptor m_lock;
    QString m_portalRequest;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
