#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace sonolux {

// One running Sonolux per user: a lock file in the user's runtime folder.
// A lock left by a program that crashed is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& name = QStringLiteral("sonolux"));

    // True when this process now holds the lock (no other instance runs).
    bool acquire();
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace sonolux
