#include "platform/SafeSaveFile.h"

namespace sonolux {

SafeSaveFile::SafeSaveFile(const QString& path) : file_(path) {}

bool SafeSaveFile::open()
{
    failed_ = false;
    return file_.open(QIODevice::WriteOnly);
}

bool SafeSaveFile::write(const QByteArray& bytes)
{
    if (failed_)
        return false;
    if (file_.write(bytes) != bytes.size())
        failed_ = true;
    return !failed_;
}

bool SafeSaveFile::commit()
{
    if (!file_.isOpen())
        return false;
    if (failed_ || !file_.flush() || file_.error() != QFileDevice::NoError)
        file_.cancelWriting();
    return file_.commit();
}

void SafeSaveFile::setPermissions(QFileDevice::Permissions permissions)
{
    file_.setPermissions(permissions);
}

QString SafeSaveFile::errorString() const
{
    return file_.errorString();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    SafeSaveFile file(path);
    return file.open() && file.write(bytes) && file.commit();
}

} // namespace sonolux
