/*
 * Builds the rows of the About window's library list. Each library is asked for its running
 * version where it can report one; otherwise the version known from the build is used. Rows come
 * in a fixed order, and licence and role are fixed text except for FFmpeg's licence, which the
 * library itself reports. The SoundFont row depends on what FindSoundFont finds and on the name
 * match in SoundFontLicence. Asking libmpv and FFmpeg for their versions goes through their
 * on-demand forwarders, so building this list loads them.
 */
#include "media/libraries/OutsideLibraries.h"

#include "media/sequencer/SoundFontLocator.h"

#include <QFileInfo>
#include <QLatin1String>
#include <QtGlobal>

extern "C" {
#include <SDL.h>
#include <cdio/version.h>
#include <fluidsynth.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <mpv/client.h>
#include <pulse/version.h>
#include <zlib.h>
}

namespace sonolux {
namespace {

// Example: libavcodec 59.37.100 arrives as 3876196, which is 59 << 16 plus 37 << 8 plus 100, and
// prints "59.37.100". A library that could not load reports 0, which prints "0.0.0".
QString dotted(unsigned version)
{
    // FFmpeg packs a version as major << 16 | minor << 8 | micro.
    return QStringLiteral("%1.%2.%3")
        .arg(version >> 16)
        .arg((version >> 8) & 0xff)
        .arg(version & 0xff);
}

// A null pointer gives an empty QString rather than a crash in fromUtf8.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// libopenmpt hands out strings its caller owns.
QString openmptString(const char* key)
{
    const char* s = openmpt_get_string(key);
    // The text is copied into the QString before the buffer is handed back to libopenmpt.
    const QString result = text(s);
    openmpt_free_string(s);
    return result;
}

} // namespace

// Matching is on lower-cased substrings, so case and extension don't matter. The tests run in
// order and the first hit decides; an unknown name gives an empty string, which the caller shows
// as "see its package".
QString SoundFontLicence(const QString& fileName)
{
    const QString name = fileName.toLower();
    if (name.contains(QLatin1String("fluidr3")))
        return QStringLiteral("MIT");
    if (name.contains(QLatin1String("timgm6mb")))
        return QStringLiteral("GPL-2.0");
    if (name.contains(QLatin1String("musescore_general")) || name.contains(QLatin1String("mscore")))
        return QStringLiteral("MIT");
    if (name.contains(QLatin1String("generaluser")))
        return QStringLiteral("GeneralUser GS licence (free use)");
    return QString();
}

QList<OutsideLibrary> OutsideLibraries()
{
    QList<OutsideLibrary> list;
    list.append({QStringLiteral("Qt"), text(qVersion()), QStringLiteral("LGPL-3.0"),
                 QStringLiteral("windows, settings, text")});

#if MPG123_API_VERSION >= 48
    // With null out-parameters only the version string is returned.
    list.append({QStringLiteral("libmpg123"), text(mpg123_distversion(nullptr, nullptr, nullptr)),
                 QStringLiteral("LGPL-2.1"), QStringLiteral("MP1, MP2 and MP3 decoding")});
#else
    // This release cannot tell its own version; its interface level is known
    // from the build.
    list.append({QStringLiteral("libmpg123"), QStringLiteral("API %1").arg(MPG123_API_VERSION),
                 QStringLiteral("LGPL-2.1"), QStringLiteral("MP1, MP2 and MP3 decoding")});
#endif

    list.append({QStringLiteral("libopenmpt"), openmptString("library_version"),
                 QStringLiteral("BSD-3-Clause"), QStringLiteral("tracker modules")});

    list.append({QStringLiteral("FluidSynth"), text(fluid_version_str()),
                 QStringLiteral("LGPL-2.1+"), QStringLiteral("MIDI and karaoke files")});

    const QString soundFont = FindSoundFont();
    // An empty path means no SoundFont was found, and the row says so instead of naming a file.
    if (!soundFont.isEmpty()) {
        const QFileInfo info(soundFont);
        // The canonical path resolves symbolic links so that the row names the real file; it is
        // empty when the path cannot be resolved, and then the path as found is used.
        const QString file =
            info.canonicalFilePath().isEmpty() ? soundFont : info.canonicalFilePath();
        const QString licence = SoundFontLicence(QFileInfo(file).fileName());
        list.append({QStringLiteral("SoundFont %1").arg(QFileInfo(file).fileName()), QString(),
                     licence.isEmpty() ? QStringLiteral("see its package") : licence,
                     QStringLiteral("General MIDI instruments")});
    } else {
        list.append({QStringLiteral("SoundFont"), QStringLiteral("none found"), QString(),
                     QStringLiteral("General MIDI instruments")});
    }

    // FFmpeg's libraries tell both their version and the licence they were
    // configured under, which depends on the distribution's build.
    list.append(
        {QStringLiteral("FFmpeg"),
         QStringLiteral("%1 (libavcodec %2, libavformat %3)")
             .arg(text(av_version_info()), dotted(avcodec_version()), dotted(avformat_version())),
         text(avcodec_license()), QStringLiteral("audio files, media probing")});

    // Packed as major << 16 | minor, so 0x20001 reads "client API 2.1". The forwarder answers 0
    // when libmpv cannot be loaded, which is shown as "not installed".
    const unsigned long mpv = mpv_client_api_version();
    list.append({QStringLiteral("libmpv"),
                 mpv == 0 ? QStringLiteral("not installed")
                          : QStringLiteral("client API %1.%2").arg(mpv >> 16).arg(mpv & 0xffff),
                 QStringLiteral("GPL-2.0+"), QStringLiteral("video and pictures")});

    list.append({QStringLiteral("libcdio"), text(cdio_version_string), QStringLiteral("GPL-3.0+"),
                 QStringLiteral("audio CDs and disc images")});

    SDL_version sdl;
    // Reports the version of the SDL loaded at run time, not the headers built against.
    SDL_GetVersion(&sdl);
    list.append({QStringLiteral("SDL2"),
                 QStringLiteral("%1.%2.%3").arg(sdl.major).arg(sdl.minor).arg(sdl.patch),
                 QStringLiteral("zlib"), QStringLiteral("sound output")});

    list.append({QStringLiteral("libpulse"), text(pa_get_library_version()),
                 QStringLiteral("LGPL-2.1+"), QStringLiteral("master volume")});

    list.append({QStringLiteral("zlib"), text(zlibVersion()), QStringLiteral("zlib"),
                 QStringLiteral("compressed modules")});
    return list;
}

} // namespace sonolux
