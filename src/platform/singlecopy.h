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
    // What claim does when another copy runs: ask it to come to the front
    // (a second start of the program), or leave it alone (the command line).
    enum class WhenTaken { AskToRaise, LeaveAlone };

    // True when this process is the first copy (and now listens); false when
    // another copy runs.
    bool claim(WhenTaken whenTaken = WhenTaken::AskToRaise);

Q_SIGNALS:
    void activationRequested();

private:
    QString serverName() const;
    QLocalServer *m_server = nullptr;
};
