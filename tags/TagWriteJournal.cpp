/*
 * Keeps a crash journal for rewrites of a file's end, and plays it back. KeepTagWriteRecord
 * serialises a record behind a magic string into one file per device and inode, and
 * DropTagWriteRecord deletes it once the write is done. UndoUnfinishedTagWrites parses each record
 * and checks that the named file is still the same file, at a length the write could leave,
 * holding only old, new or zero bytes in the region. It then writes the old bytes and length back,
 * and removes every record it has dealt with.
 */
#include "tags/TagWriteJournal.h"

#include "platform/Folders.h"
#include "platform/SafeSaveFile.h"
#include "tags/FileDescriptor.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace sonolux {
namespace {

// Written first; parse rejects any file whose leading string differs.
const QByteArray kMagic = "SonoluxTagWrite1";
const QString kSuffix = QStringLiteral(".tagwrite");

QByteArray serialise(const TagWriteRecord& r)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is pinned so that a record written by one run reads back the same in a
    // later one.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << r.path << r.device << r.inode << r.oldSize << r.offset << r.before << r.after;
    return bytes;
}

std::optional<TagWriteRecord> parse(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray magic;
    TagWriteRecord r;
    in >> magic >> r.path >> r.device >> r.inode >> r.oldSize >> r.offset >> r.before >> r.after;
    // These checks are what make undo's indexing sound: before spans exactly oldSize - offset
    // bytes, and after covers every byte up to newEnd.
    if (in.status() != QDataStream::Ok || magic != kMagic || r.offset < 0 ||
        r.oldSize - r.offset != r.before.size() || r.after.size() < r.before.size())
        return std::nullopt;
    return r;
}

enum class Undo
{
    Done,
    Retry
};

// Done means the record can be dropped; Retry keeps it for a later pass after an I/O failure.
Undo undo(const TagWriteRecord& r)
{
    FileDescriptor fd(::open(QFile::encodeName(r.path).constData(), O_RDWR | O_CLOEXEC));
    if (!fd.valid())
        return errno == ENOENT ? Undo::Done : Undo::Retry;
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0)
        return Undo::Retry;
    if (static_cast<quint64>(st.st_dev) != r.device || static_cast<quint64>(st.st_ino) != r.inode)
        return Undo::Done; // another file now has that name
    const qint64 size = st.st_size;
    // Example: oldSize 5000, offset 4872 and 300 bytes in after give newEnd 5172, so only lengths
    // from 5000 to 5172 are considered.
    const qint64 newEnd = r.offset + r.after.size();
    if (size < r.oldSize || size > newEnd)
        return Undo::Done; // not a length our write can leave
    // Everything from the region's start to the current end, old part and grown part alike.
    QByteArray now(size - r.offset, '\0');
    if (!fd.readAt(now.data(), now.size(), r.offset))
        return Undo::Retry;
    if (size == newEnd && now == r.after)
        return Undo::Done; // it had finished
    // Each byte must be the old one, the new one, or a hole the system left
    // when it grew the file before the data arrived; anything else means
    // someone else wrote the file since, and their bytes are kept.
    for (qsizetype i = 0; i < now.size(); ++i) {
        const char c = now[i];
        // Past the old length there is no old byte, so only the new byte or a zero hole passes.
        const bool old = i < r.before.size() && c == r.before[i];
        if (!old && c != r.after[i] && c != '\0')
            return Undo::Done;
    }
    // Nothing is written when the file already holds the old bytes at the old length.
    if (now != r.before || size != r.oldSize) {
        if (!fd.writeAt(r.before, r.offset))
            return Undo::Retry;
        // The file is cut back only when it grew; a same-size rewrite needs only the bytes.
        if (size > r.oldSize && ::ftruncate(fd.get(), r.oldSize) != 0)
            return Undo::Retry;
        // The restored data must reach the disk before the caller removes the record.
        if (::fdatasync(fd.get()) != 0)
            return Undo::Retry;
    }
    return Undo::Done;
}

} // namespace

QString TagWriteJournalFolder()
{
    return TempFolder() + QStringLiteral("unfinished-tag-writes/");
}

QString KeepTagWriteRecord(const TagWriteRecord& record)
{
    const QString folder = TagWriteJournalFolder();
    if (!QDir().mkpath(folder))
        return {};
    // Named by device and inode, so a new record for the same file replaces the earlier one rather
    // than adding to it.
    const QString file =
        folder + QStringLiteral("%1-%2").arg(record.device).arg(record.inode) + kSuffix;
    return WriteFileAtomically(file, serialise(record)) ? file : QString();
}

void DropTagWriteRecord(const QString& recordFile)
{
    QFile::remove(recordFile);
}

void UndoUnfinishedTagWrites()
{
    const QDir folder(TagWriteJournalFolder());
    if (!folder.exists())
        return;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString file = entry.absoluteFilePath();
        // Temporary files of a record save that was cut short.
        if (!file.endsWith(kSuffix)) {
            // Removed without reading: only files with the suffix are records.
            QFile::remove(file);
            continue;
        }
        QFile in(file);
        const std::optional<TagWriteRecord> record =
            in.open(QIODevice::ReadOnly) ? parse(in.readAll()) : std::nullopt;
        in.close();
        // A record that cannot be read or parsed is deleted too; only a Retry keeps the file for
        // the next pass.
        if (!record || undo(*record) == Undo::Done)
            QFile::remove(file);
    }
}

} // namespace sonolux
