#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace sonolux {

QString SingleInstance::privateFolder()
{
    // Qt makes up a runtime folder in /tmp when the session gives none;
    // only a folder the session gave is taken.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString folder = cache + QStringLiteral("/sonolux/instance");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

SingleInstance::SingleInstance(const QString& name)
{
    const QString folder = privateFolder();
    path_ = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    channelPath_ = folder + QLatin1Char('/') + name + QStringLiteral(".socket");
}

bool SingleInstance::acquire()
{
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0); // only a dead owner makes a lock stale
    if (lock_->tryLock(0))
        return true;
    if (lock_->error() == QLockFile::LockFailedError) {
        lock_->removeStaleLockFile();
        if (lock_->tryLock(0))
            return true;
    }
    return false;
}

} // namespace sonolux
