#include "platform/singlecopy.h"

#include "platform/appfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
}

SingleCopyGuard::SingleCopyGuard(QObject *parent)
    : QObject(parent)
{
}

// One copy per application folder: two copies on one library can never run,
// while tests with folders of their own do not meet each other.
QString SingleCopyGuard::serverName() const
{
    // The user's runtime folder; without one (no login session) the temporary folder.
    const QString runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
        ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        : QDir::tempPath();
    const QByteArray folderHash =
        QCryptographicHash::hash(ApplicationFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(runtime).filePath(QStringLiteral("quillora-") + QString::fromLatin1(folderHash));
}

bool SingleCopyGuard::claim(WhenTaken whenTaken)
{
    const QString name = serverName();
    QLocalSocket other;
    other.connectToServer(name);
    if (other.waitForConnected(1000)) {
        if (whenTaken == WhenTaken::AskToRaise) {
            other.write(RaiseRequest);
            other.waitForBytesWritten(1000);
        }
        other.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket left by a copy that died is stale.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(RaiseRequest.trimmed()))
                    Q_EMIT activationRequested();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server->listen(name);
    return true;
}
