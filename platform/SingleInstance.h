#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace sonolux {

// One running Sonolux per user: a lock file in a folder no other user can
// enter. A lock left by a program that crashed is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& name = QStringLiteral("sonolux"));

    // True when this process now holds the lock (no other instance runs).
    bool acquire();
    QString lockPath() const { return path_; }
    // Where the instance holding the lock listens for a later start's arguments.
    QString channelPath() const { return channelPath_; }

    // The user's runtime folder when the session has one, else a folder of
    // mode 0700 in the user's own cache folder. Never a shared path in /tmp,
    // where another local user could create the folder first and keep
    // Sonolux from starting.
    static QString privateFolder();

private:
    QString path_;
    QString channelPath_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace sonolux
