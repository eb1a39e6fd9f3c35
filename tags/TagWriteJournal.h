#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux {

// What an in-place rewrite of a media file's end is about to do: enough to
// put the file back when the program dies before the write is finished
// (killed, power cut), since no order of writes can keep a growing tail
// readable at every moment.
struct TagWriteRecord
{
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 oldSize = 0;
    qint64 offset = 0; // where the rewritten region starts
    QByteArray before; // the region as it was: oldSize - offset bytes
    QByteArray after;  // what goes there; never shorter than before
};

// The private folder that holds the records of writes in progress.
QString TagWriteJournalFolder();

// Saves the record, on disk before this returns; the record's file, or
// empty when it could not be saved (then the write must not start).
QString KeepTagWriteRecord(const TagWriteRecord& record);
void DropTagWriteRecord(const QString& recordFile);

// Puts back every file a record says was left half-written: the old region
// over the new one, and the old length. A file that is already whole (the
// write had finished), gone, or changed since by someone else is left
// alone. Records are dropped once dealt with. Runs at start-up and before
// every write.
void UndoUnfinishedTagWrites();

} // namespace sonolux
