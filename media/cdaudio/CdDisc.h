#pragma once

#include <QString>
#include <QVector>

#include <optional>

typedef struct _CdIo CdIo_t;

namespace sonolux {

// Sectors of an audio CD: 75 per second, 588 stereo frames each. The disc's
// time line counts from the start of the lead-in gap, two seconds (150
// sectors) before the first track, as the CD's own addresses do.
constexpr int kCdSectorsPerSecond = 75;
constexpr int kCdFramesPerSector = 588;
constexpr int kCdPregapSectors = 150;
// The last sector any disc (100 minutes, beyond every real one) can have.
constexpr int kCdLastSector = 450000;

struct CdTrack
{
    int number = 0;
    int startSector = 0; // logical sector number (without the 150-sector gap)
    int sectors = 0;
    bool audio = true;
};

struct CdToc
{
    QVector<CdTrack> tracks;
    int leadoutSector = 0; // logical sector number
    quint32 discId = 0;    // CDDB disc id
    QString source;        // the CUE file or the drive's device

    // Milliseconds on the disc's time line for a logical sector.
    static qint64 sectorToMs(qint64 sector)
    {
        return (sector + kCdPregapSectors) * 1000 / kCdSectorsPerSecond;
    }
    static qint64 msToSector(qint64 ms)
    {
        return ms * kCdSectorsPerSecond / 1000 - kCdPregapSectors;
    }
    const CdTrack* track(int number) const;
};

// The CDDB disc id of a table of contents: digit sums of the track starts in
// seconds, the disc's length in seconds and the number of tracks.
quint32 CddbDiscId(const QVector<CdTrack>& tracks, int leadoutSector);

// The disc image that stands in for the drive: the environment variable
// SONOLUX_CD_IMAGE, else the key "DiscImage" of section [cdaudio] of our
// system.ini; empty when none is named.
QString CdImagePath();

// The device of the real CD drive, or empty when the machine has none.
QString CdDrivePath();

// Opens a disc image (its CUE sheet, or the BIN file beside one) through
// libcdio; null when it cannot be read or its sheet is one the library
// would misread. The caller destroys it.
CdIo_t* OpenCdImage(const QString& image);

// Reads the table of contents of the image (when one is named) or of the
// disc in the drive. Empty when there is no readable disc: no drive, an
// empty drive, an image that does not exist or whose CUE sheet names
// missing or unusable BIN files.
std::optional<CdToc> ReadCdToc();

} // namespace sonolux
