#include "platform/singlecopy.h"

#include "platform/appfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

namespace {
// One request per line: "open " and a file URL (percent-encoded, so any
// file name fits on a line), then "raise".
const QByteArray RaiseRequest = QByteArrayLiteral("raise");
const QByteArray OpenRequest = QByteArrayLiteral("open ");
} // namespace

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

bool SingleCopyGuard::claim(WhenTaken whenTaken, const QStringList &filesToOpen)
{
    const QString name = serverName();
    QLocalSocket other;
    other.connectToServer(name);
    if (other.waitForConnected(1000)) {
        if (whenTaken == WhenTaken::AskToRaise) {
            QByteArray requests;
            for (const QString &file : filesToOpen)
                requests += OpenRequest + QUrl::fromLocalFile(file).toEncoded() + '\n';
            requests += RaiseRequest + '\n';
            other.write(requests);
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
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server->listen(name);
    return true;
}

// The files come first and the raise last, maybe over several reads: they
// are handed on together, once the raise has come. The handlers may run a
// modal window, whose event loop can see the other copy hang up and its
// socket go: they run after the socket's signal has returned.
void SingleCopyGuard::readRequests(QLocalSocket *socket)
{
    static const char *const PendingFiles = "pendingFiles";
    QStringList files = socket->property(PendingFiles).toStringList();
    bool raise = false;
    while (!raise && socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line.startsWith(OpenRequest)) {
            const QUrl url = QUrl::fromEncoded(line.mid(OpenRequest.size()), QUrl::StrictMode);
            if (url.isLocalFile())
                files.append(url.toLocalFile());
        } else {
            raise = line == RaiseRequest;
        }
    }
    socket->setProperty(PendingFiles, raise ? QStringList() : files);
    if (!raise)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            if (!files.isEmpty())
                Q_EMIT openRequested(files);
            Q_EMIT activationRequested();
        },
        Qt::QueuedConnection);
}
