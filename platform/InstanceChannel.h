#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace sonolux {

// The running instance's ear for later starts: a local socket in the
// user's private folder, over which a second start hands its arguments on
// instead of running beside it.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening at path (the lock holder only: a socket file left by
    // a run that crashed is replaced). False when the socket cannot be made.
    bool listen(const QString& path);

    // The second start's side: sends the arguments to the instance listening
    // at path and waits for it to take them. False when nobody answered in
    // time, so the caller can still tell the user.
    static bool handOver(const QString& path, const QStringList& arguments, int timeoutMs = 5000);

signals:
    void argumentsReceived(const QStringList& arguments);

private:
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

} // namespace sonolux
