#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace sonolux {

// Replaces a file through a temporary file and an atomic rename, and only
// when every byte reached the disk.
//
// QSaveFile alone is not enough here: on a full disk (or past a file-size
// limit) a write that the system cuts short is reported by Qt 6.4's
// QSaveFile::commit() as a success, and a truncated file takes the place of
// the good one. This wrapper checks each write and the final flush and cancels
// the replacement on any shortfall, so a failed save leaves the old file as it was.
class SafeSaveFile
{
public:
    explicit SafeSaveFile(const QString& path);

    bool open();
    // False, now and at commit(), once any write fell short.
    bool write(const QByteArray& bytes);
    // Puts the new file in place; false (old file untouched) on any failure.
    bool commit();

    void setPermissions(QFileDevice::Permissions permissions);
    QString errorString() const;

private:
    QSaveFile file_;
    bool failed_ = false;
};

// Removes what interrupted saves of `path` left behind: the temporary files
// "NAME.XXXXXX" beside the file (the link's target when `path` is a symbolic
// link). Only regular files of this user whose six-letter suffix mixes upper
// and lower case are taken: a user's own "NAME.backup" never looks like ours.
// open() does this before each save.
void RemoveLeftoverSaveFiles(const QString& path);

// The whole file in one go, as above.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace sonolux
