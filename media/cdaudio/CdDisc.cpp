#include "media/cdaudio/CdDisc.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"

#include <QFile>
#include <QFileInfo>

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <algorithm>
#include <mutex>
#include <utility>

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

// The cue sheet libcdio reads for an image: the image itself when its name
// ends in "cue" or "CUE", else its "bin" or "BIN" name with that ending
// changed. Other names it does not open at all.
QString cueSheetLibcdioReads(const QString& image)
{
    if (image.size() <= 3)
        return QString();
    const QStringView ending = QStringView(image).right(3);
    const QString stem = image.left(image.size() - 3);
    if (ending == u"cue" || ending == u"CUE")
        return image;
    if (ending == u"bin")
        return stem + QStringLiteral("cue");
    if (ending == u"BIN")
        return stem + QStringLiteral("CUE");
    return QString();
}

// A cue sheet's lines and words as libcdio splits them: fgets into a buffer
// of 4096 bytes, then strtok on space, tab, CR and LF, which ends at a NUL.
QList<QByteArray> cueSheetLineWords(const QByteArray& text, qsizetype& at)
{
    constexpr qsizetype kLongestLine = 4095;
    const qsizetype newline = text.indexOf('\n', at);
    const qsizetype end = std::min(newline < 0 ? text.size() : newline + 1, at + kLongestLine);
    QByteArray line = text.mid(at, end - at);
    at = end;
    const qsizetype nul = line.indexOf('\0');
    if (nul >= 0)
        line.truncate(nul);
    QList<QByteArray> words;
    QByteArray word;
    for (const char c : std::as_const(line)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.isEmpty())
                words.push_back(std::exchange(word, QByteArray()));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.push_back(word);
    return words;
}

// libcdio 2.1 crashes or writes outside its own track table on some sheets:
// track numbers that go back or repeat, and a first track numbered above
// the number of tracks (it takes the last track's entry as count - first).
// Such a sheet describes no real disc, so it is refused before the library
// sees it. Numbers may skip ahead. A sheet that does not exist is left to
// the library, which then opens nothing.
bool cueSheetIsSafeForLibcdio(const QString& cuePath)
{
    constexpr qint64 kLargestCueSheet = 1 << 20;
    QFile file(cuePath);
    if (!file.exists())
        return true;
    if (file.size() > kLargestCueSheet || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    int previous = 0;
    int first = 0;
    int tracks = 0;
    for (qsizetype at = 0; at < text.size();) {
        const QList<QByteArray> words = cueSheetLineWords(text, at);
        if (words.size() < 2 || words.front().toUpper() != "TRACK")
            continue;
        bool ok = false;
        const int number = words.at(1).toInt(&ok);
        if (!ok || number <= previous || number > 99)
            return false;
        previous = number;
        // The library counts a track only with its mode, and takes the
        // first track's number from the first one it counts.
        if (words.size() >= 3 && words.front() == "TRACK" && tracks++ == 0)
            first = number;
    }
    return first <= tracks;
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

CdIo_t* OpenCdImage(const QString& image)
{
    quietCdioLog();
    if (!cueSheetIsSafeForLibcdio(cueSheetLibcdioReads(image)))
        return nullptr;
    return cdio_open(QFile::encodeName(image).constData(), DRIVER_BINCUE);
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
        cdio = OpenCdImage(image);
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
