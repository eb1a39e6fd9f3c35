/*
 * Runs both ends of the hand-over between starts. listen() opens a local server, and accept()
 * wires each incoming socket to read(). read() gathers bytes in a per-socket property until
 * DecodeHandOver reports a complete message, then answers kHandOverAccepted, disconnects and emits
 * argumentsReceived. handOver() is the sending side: a blocking client that shares one deadline
 * across connecting, writing and waiting for that answer.
 */
#include "platform/InstanceChannel.h"

#include "platform/HandOverMessage.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace sonolux {
namespace {

// A peer that connects and then says nothing is not kept forever.
constexpr int kPeerPatienceMs = 10000;
// Name of the dynamic property in which each socket keeps the bytes received so far, because one
// message may arrive over several readyRead signals.
const char* const kBuffer = "sonoluxHandOverBuffer";

} // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen(const QString& path)
{
    // A second call replaces the earlier server rather than adding another.
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Removes a socket file already at path so that listen does not fail on it; it would also take
    // the path from a live server.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        qWarning("Sonolux: cannot listen for later starts at %s: %s", qPrintable(path),
                 qPrintable(server_->errorString()));
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // The socket is the timer's context, so the abort never fires after the socket is gone.
        QTimer::singleShot(kPeerPatienceMs, socket, [socket] { socket->abort(); });
        // Bytes may already be buffered before readyRead was connected.
        read(socket);
    }
}

void InstanceChannel::read(QLocalSocket* socket)
{
    // Joins the earlier bytes with the new ones, and each call decodes from the start of the
    // message.
    QByteArray received = socket->property(kBuffer).toByteArray() + socket->readAll();
    const HandOverDecoding decoded = DecodeHandOver(received);
    switch (decoded.status) {
    case HandOverDecoding::Incomplete:
        socket->setProperty(kBuffer, received);
        return;
    case HandOverDecoding::Invalid:
        // Malformed data ends the connection without an answer, so the sender's handOver returns
        // false.
        socket->abort();
        return;
    case HandOverDecoding::Complete:
        socket->setProperty(kBuffer, QByteArray());
        // Answered before the files are opened: opening may ask the user
        // something, and the second start must not wait for that.
        socket->write(kHandOverAccepted);
        socket->flush();
        socket->disconnectFromServer();
        emit argumentsReceived(decoded.arguments);
        return;
    }
}

bool InstanceChannel::handOver(const QString& path, const QStringList& arguments, int timeoutMs)
{
    // One deadline covers every step, so the total wait stays within timeoutMs: with 5000 ms, a
    // 2000 ms connect leaves 3000 ms for the rest.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(EncodeHandOver(arguments));
    // Loops because one waitForBytesWritten may report only part of the message written.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    const QByteArray accepted(kHandOverAccepted);
    QByteArray answer;
    while (answer.size() < accepted.size()) {
        // Waits only when nothing is buffered; a timeout or closed socket ends the loop with a
        // short answer, which then compares unequal.
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        // Reads no more than the part of the answer still missing.
        answer += socket.read(accepted.size() - answer.size());
    }
    return answer == accepted;
}

} // namespace sonolux
