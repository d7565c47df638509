#include "ui/running_copy.h"

#include "ui/window1.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <memory>
#include <unistd.h>

namespace RunningCopy {

namespace {

constexpr int kHandOverMilliseconds = 1000;
// A hand-over is a list of arguments; anything larger is no hand-over of ours.
constexpr qsizetype kMaxMessageBytes = 1024 * 1024;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// The running copy's lock and server. A child of the application, so both go when it ends.
class Holder : public QObject
{
public:
    Holder(const QString& folderPath, std::unique_ptr<QLockFile> lockFile)
        : QObject(QCoreApplication::instance()), folder(folderPath), lock(std::move(lockFile))
    {}

    QString folder;
    std::unique_ptr<QLockFile> lock;
    QDateTime since;
    QLocalServer server; // declared after the lock: closed before the lock is released
};

QPointer<Holder> holder;
bool standingAside = false;

void bringToFront(const QStringList&)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Window1*>(widget) == nullptr || !widget->isVisible())
            continue;
        widget->setWindowState((widget->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        widget->raise();
        widget->activateWindow();
    }
    // A dialog that waits for an answer stays in front of the window it belongs to.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

HandOverHandler& currentHandler()
{
    static HandOverHandler handler = bringToFront;
    return handler;
}

QString pathOf(const FolderItem& item)
{
    const std::string path = item.path().string();
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

// Where the lock file and the socket for folder live, without their endings: the user's
// runtime folder (the temporary folder when there is none), a name made of the user's id and a
// hash of the folder's path, short enough for a socket address.
QString basePath(const QString& folder)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return runtime + QStringLiteral("/marrowind-%1-%2").arg(uint(getuid())).arg(hash);
}

// Hands arguments to the server: true once they are written to it. The running copy reads
// them when its event loop next runs; no answer is awaited, so a busy copy takes them too.
bool handOver(const QString& server, const QStringList& arguments, int milliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(milliseconds))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << arguments;
    socket.write(message);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(milliseconds)) {
    }
    const bool sent = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(milliseconds);
    return sent;
}

// Each connection brings one list of arguments, complete when the other side closes.
void acceptHandOvers(QLocalServer& server)
{
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
                received->append(socket->readAll());
                if (received->size() > kMaxMessageBytes)
                    socket->abort();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, received] {
                received->append(socket->readAll());
                socket->deleteLater();
                if (received->size() > kMaxMessageBytes)
                    return;
                QDataStream in(*received);
                in.setVersion(kStreamVersion);
                QStringList arguments;
                in >> arguments;
                if (in.status() == QDataStream::Ok)
                    currentHandler()(arguments);
            });
        }
    });
}

} // namespace

Claim claim(const FolderItem& folder, const QStringList& arguments)
{
    const QString path = pathOf(folder);
    if (holder && holder->folder == path)
        return Claim::Running;
    release();
    standingAside = false;
    if (path.isEmpty())
        return Claim::Running; // no settings folder, nothing two copies could spoil

    const QString base = basePath(path);
    auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Only a lock whose process has gone is stale, however long a copy has been running.
    lock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock->tryLock(0)) {
            holder = new Holder(path, std::move(lock));
            holder->since = QFileInfo(base + QStringLiteral(".lock")).lastModified();
            const QString server = base + QStringLiteral(".socket");
            QLocalServer::removeServer(server); // left by a copy that died
            holder->server.setSocketOptions(QLocalServer::UserAccessOption);
            if (holder->server.listen(server))
                acceptHandOvers(holder->server);
            return Claim::Running;
        }
        // No lock can be made here at all (no runtime folder, no permission): run as before.
        if (lock->error() != QLockFile::LockFailedError)
            return Claim::Running;
        const int left = kHandOverMilliseconds - int(waited.elapsed());
        if (handOver(base + QStringLiteral(".socket"), arguments, std::max(left, 1))) {
            standingAside = true;
            return Claim::HandedOver;
        }
        if (waited.elapsed() >= kHandOverMilliseconds) {
            standingAside = true;
            return Claim::NoAnswer;
        }
        // The running copy may be between taking the lock and listening, or gone.
        QThread::msleep(50);
    }
}

QDateTime lockedSince()
{
    return holder ? holder->since : QDateTime();
}

bool gaveWay()
{
    return standingAside;
}

void release()
{
    delete holder.data();
    holder = nullptr;
}

HandOverHandler setHandOverHandler(HandOverHandler handler)
{
    HandOverHandler previous = std::move(currentHandler());
    currentHandler() = handler ? std::move(handler) : HandOverHandler(bringToFront);
    return previous;
}

} // namespace RunningCopy
