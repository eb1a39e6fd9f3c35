#include "media/cdaudio/CdDisc.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"

#include <QFile>
#include <QFileInfo>

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <mutex>

namespace sonolux {

namespace {

void quietCdioLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // libcdio prints warnings about images and drives on stderr.
        cdio_log_set_handler([](cdio_log_level_t, const char*) {});
    });
}

int digitSum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

// libcdio crashes on a cue sheet whose track numbers go back or repeat
// (it indexes its table by them): such a sheet describes no real disc, so it
// is refused before the library sees it. Numbers may skip ahead.
bool cueTrackNumbersAscend(const QString& cuePath)
{
    constexpr qint64 kLargestCueSheet = 1 << 20;
    QFile file(cuePath);
    if (file.size() > kLargestCueSheet || !file.open(QIODevice::ReadOnly))
        return false;
    int previous = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2 || words.front().toUpper() != "TRACK")
            continue;
        bool ok = false;
        const int number = words.at(1).toInt(&ok);
        if (!ok || number <= previous || number > 99)
            return false;
        previous = number;
    }
    return true;
}

} // namespace

const CdTrack* CdToc::track(int number) const
{
    for (const CdTrack& t : tracks)
        if (t.number == number)
            return &t;
    return nullptr;
}

quint32 CddbDiscId(const QVector<CdTrack>& tracks, int leadoutSector)
{
    if (tracks.isEmpty())
        return 0;
    int n = 0;
    for (const CdTrack& t : tracks)
        n += digitSum((t.startSector + kCdPregapSectors) / kCdSectorsPerSecond);
    const int total = (leadoutSector + kCdPregapSectors) / kCdSectorsPerSecond -
                      (tracks.front().startSector + kCdPregapSectors) / kCdSectorsPerSecond;
    return (quint32(n % 0xFF) << 24) | (quint32(total) << 8) | quint32(tracks.size());
}

QString CdImagePath()
{
    const QString env = qEnvironmentVariable("SONOLUX_CD_IMAGE");
    if (!env.isEmpty())
        return env;
    return ReadIniString(WindowsFolder() + QStringLiteral("system.ini"), QStringLiteral("cdaudio"),
                         QStringLiteral("DiscImage"));
}

QString CdDrivePath()
{
    quietCdioLog();
    // The driver is read and written through the pointer: it must not be null.
    driver_id_t driver = DRIVER_DEVICE;
    char* device = cdio_get_default_device_driver(&driver);
    if (!device)
        return QString();
    const QString path = QFile::decodeName(device);
    cdio_free(device);
    return path;
}

std::optional<CdToc> ReadCdToc()
{
    quietCdioLog();
    const QString image = CdImagePath();
    CdIo_t* cdio = nullptr;
    CdToc toc;
    if (!image.isEmpty()) {
        if (!QFileInfo(image).isFile())
            return std::nullopt;
        // A data file given instead of its sheet is read through the sheet
        // beside it.
        QString cue = image;
        if (!cue.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive))
            cue = cue.left(cue.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".cue");
        if (QFileInfo(cue).isFile() && !cueTrackNumbersAscend(cue))
            return std::nullopt;
        cdio = cdio_open(QFile::encodeName(image).constData(), DRIVER_BINCUE);
        toc.source = image;
    } else {
        const QString drive = CdDrivePath();
        if (drive.isEmpty())
            return std::nullopt;
        cdio = cdio_open(QFile::encodeName(drive).constData(), DRIVER_DEVICE);
        toc.source = drive;
    }
    if (!cdio)
        return std::nullopt;
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        cdio_destroy(cdio);
        return std::nullopt;
    }
    toc.leadoutSector = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    for (track_t t = first; t < first + count; ++t) {
        CdTrack track;
        track.number = t;
        track.startSector = cdio_get_track_lsn(cdio, t);
        const lsn_t next =
            (t + 1 < first + count) ? cdio_get_track_lsn(cdio, track_t(t + 1)) : toc.leadoutSector;
        track.sectors = next - track.startSector;
        track.audio = cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO;
        // A malformed cue sheet can place a track before the disc's first
        // sector; such a disc has no sensible time line.
        if (track.startSector == CDIO_INVALID_LSN || track.startSector < 0 ||
            track.startSector > kCdLastSector || track.sectors <= 0) {
            cdio_destroy(cdio);
            return std::nullopt;
        }
        toc.tracks.push_back(track);
    }
    cdio_destroy(cdio);
    if (toc.leadoutSector == CDIO_INVALID_LSN || toc.leadoutSector > kCdLastSector ||
        toc.leadoutSector <= toc.tracks.front().startSector)
        return std::nullopt;
    toc.discId = CddbDiscId(toc.tracks, toc.leadoutSector);
    return toc;
}

} // namespace sonolux
