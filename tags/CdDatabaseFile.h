#pragma once

#include <QString>
#include <QStringList>

namespace sonolux {

// The CD database other players share: cdplayer.ini in the Windows folder,
// one section per disc named by its identity in upper-case hexadecimal
// without leading zeros, with the keys "artist", "title", "numtracks" and
// "0", "1", ... for the titles of tracks 1, 2, ...
class CdDatabaseFile
{
public:
    // The database of the Windows folder, or another file (tests).
    explicit CdDatabaseFile(QString file = QString());

    const QString& file() const { return file_; }

    // "FF" for 255; the identity as the engine reports it may be decimal text.
    static QString SectionOf(quint32 identity);
    static QString SectionOf(const QString& decimalIdentity);

    QString artist(const QString& section) const;
    QString title(const QString& section) const;
    // The title of a track by its index (track number - 1).
    QString trackTitle(const QString& section, int trackIndex) const;

    // Writes key = value in the disc's section and "numtracks" with the
    // disc's number of tracks, both in one atomic replacement of the file.
    // False when the file could not be written.
    bool WriteCdEntry(const QString& section, const QString& key, const QString& value,
                      int trackCount) const;
    // The key of a track title: the track number minus 1.
    static QString TrackKey(int trackNumber) { return QString::number(trackNumber - 1); }

private:
    QString read(const QString& section, const QString& key) const;
    QString file_;
};

} // namespace sonolux
