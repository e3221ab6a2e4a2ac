#pragma once

#include <QObject>

class QLocalServer;

// Lets one copy of the program run per application folder. A second copy asks
// the first to raise its main window and ends before it touches settings,
// log or database.
class SingleCopyGuard : public QObject {
    Q_OBJECT
public:
    explicit SingleCopyGuard(QObject *parent = nullptr);
    // True when this process is the first copy (and now listens); false when
    // another copy runs and was asked to come to the front.
    bool claim();

Q_SIGNALS:
    void activationRequested();

private:
    QString serverName() const;
    QLocalServer *m_server = nullptr;
};
