#pragma once

#include <QProcess>
#include <QString>

// A D-Bus daemon of the test's own, standing in for the session or system
// bus; it ends with the object.
class PrivateBus {
public:
    ~PrivateBus();
    // Starts the daemon listening on a socket at socketPath; false when it
    // does not come up.
    bool start(const QString &socketPath);
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
