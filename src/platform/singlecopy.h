#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// Lets one copy of the program run per application folder. A second copy asks
// the first to raise its main window, hands it the files it was asked to open,
// and ends before it touches settings, log or database.
class SingleCopyGuard : public QObject {
    Q_OBJECT
public:
    explicit SingleCopyGuard(QObject *parent = nullptr);
    // What claim does when another copy runs: ask it to come to the front
    // (a second start of the program), or leave it alone (the command line).
    enum class WhenTaken { AskToRaise, LeaveAlone };

    // True when this process is the first copy (and now listens); false when
    // another copy runs, which is then asked to open filesToOpen (absolute
    // paths) before it comes to the front.
    bool claim(WhenTaken whenTaken = WhenTaken::AskToRaise, const QStringList &filesToOpen = {});

Q_SIGNALS:
    void activationRequested();
    void openRequested(const QStringList &files);

private:
    QString serverName() const;
    void readRequests(QLocalSocket *socket);
    QLocalServer *m_server = nullptr;
};
