#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace sonolux::karaoke {

// One record of a synchronisation file. Entry 0 holds the syllable count and
// "KDT"; entries 1..n a syllable and the millisecond at which it is sung (0
// until marked); entry n + 1 is empty with time 0.
struct SyncEntry
{
    qint32 Time = 0;
    QString Text;

    bool operator==(const SyncEntry&) const = default;
};

// The syllable table and its ".kok" file: a 10-byte array header (dimensions
// 1, record count n + 2, first index 0, little-endian), then each record as a
// 32-bit time, a 16-bit length and the Windows-1252 text. The array never
// exceeds 32767 bytes; an ID3v1 block may follow it.
class SyncFile
{
public:
    static constexpr int kMaxArrayBytes = 32767;
    static constexpr int kHeaderBytes = 10;

    SyncFile();

    // Entries 0 to Count() + 1.
    const QVector<SyncEntry>& Entries() const { return entries_; }
    int Count() const { return count_; }
    // Replaces the syllables (times kept as given); entry 0 and the closing
    // entry are rebuilt.
    void SetSyllables(const QVector<SyncEntry>& syllables);
    // Time of syllable k (1..Count()); out-of-range indexes are ignored.
    void SetTime(int k, qint32 ms);

    // Fills the table from the file. A missing file succeeds and leaves the
    // table as it was. On failure the table is unchanged and LastError() says why.
    bool ReadSyncFile(const QString& path);
    // The same from the file's bytes (at most kMaxArrayBytes + 128 are looked at).
    bool ReadSyncData(const QByteArray& bytes);
    // Replaces the file with the table, and the tag block after it when one
    // is given and the array is longer than 128 bytes, in one atomic write
    // (a symbolic link stays and its target is replaced). On failure the old
    // file stays and LastError() says why.
    bool WriteSyncFile(const QString& path, const QByteArray& tagBlock = {});
    QString LastError() const { return lastError_; }

    // The bytes WriteSyncFile stores, or empty when the array would exceed
    // kMaxArrayBytes.
    QByteArray Serialize() const;
    // The array's size in bytes, whether or not it fits; times do not change it.
    qsizetype ArrayBytes() const;

    static const QString kEmptyPathError; // "nom de fichier vide"
    static const QString kReadError;      // "erreur dans la lecture du fichier kok"
    static const QString kWriteError;     // "problème pendant la sauvegarde du fichier kok"

private:
    QVector<SyncEntry> entries_;
    int count_ = 0;
    QString lastError_;
};

// True when the first record (at byte 10) has the text "KDT"; any error gives false.
bool IsSyncFile(const QString& path);

} // namespace sonolux::karaoke
