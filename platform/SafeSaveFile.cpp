#include "platform/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace sonolux {
namespace {

// Where QSaveFile puts the new file: it follows symbolic links (as far as
// it does) and writes beside the last target.
QString savedFileName(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// "NAME." then six letters, the way Qt's temporary file names end.
bool looksLikeOurTemporary(const QString& entry, const QString& name)
{
    constexpr int kSuffix = 6;
    if (entry.size() != name.size() + 1 + kSuffix || !entry.startsWith(name) ||
        entry.at(name.size()) != QLatin1Char('.'))
        return false;
    bool upper = false;
    bool lower = false;
    for (qsizetype i = name.size() + 1; i < entry.size(); ++i) {
        const char16_t c = entry.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            upper = true;
        else if (c >= u'a' && c <= u'z')
            lower = true;
        else
            return false;
    }
    return upper && lower;
}

} // namespace

void RemoveLeftoverSaveFiles(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo target(savedFileName(path));
    const QString name = target.fileName();
    const QDir folder = target.absoluteDir();
    // No name filter: a name may hold "[" or "*", which filters read as patterns.
    const QStringList candidates = folder.entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : candidates) {
        if (!looksLikeOurTemporary(entry, name))
            continue;
        const QString full = folder.filePath(entry);
        struct stat st
        {
        };
        // lstat: a link of that name is not one of our files, whatever it points at.
        if (::lstat(QFile::encodeName(full).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid() || st.st_nlink != 1)
            continue;
        QFile::remove(full);
    }
}

SafeSaveFile::SafeSaveFile(const QString& path) : file_(path) {}

bool SafeSaveFile::open()
{
    failed_ = false;
    RemoveLeftoverSaveFiles(file_.fileName());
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
