/*
 * Seeds and reads the two INI sections that decide which device type opens a file and which driver
 * file serves a device type. SeedMciConfiguration fills each section from the tables below only
 * when that section is absent, so later edits by the user stay. The lookups read the INI files on
 * every call rather than the tables. The exception is MciSeededDeviceTypeForExtension, which
 * consults kExtensions directly so that a caller can tell a seeded mapping from a changed one.
 */
#include "media/mci/MciConfiguration.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"

#include <QStringList>

namespace sonolux {
namespace {

const QString kExtensionsSection = QStringLiteral("mci extensions");
const QString kMciSection = QStringLiteral("mci");

struct Pair
{
    const char* key;
    const char* value;
};

// Pairs of device type and driver file, written into [mci] of system.ini; the driver file names
// are the keys under which MciDeviceTable looks up its registered factories.
const Pair kDrivers[] = {
    {"waveaudio", "mciwave.drv"}, {"sequencer", "mciseq.drv"},  {"MPEGVideo", "mciqtz.drv"},
    {"avivideo", "mciavi.drv"},   {"Animation1", "mciaap.drv"}, {"cdaudio", "mcicda.drv"},
};

// Pairs of extension and device type, written into [mci extensions] of win.ini, and kept as the
// reference for what the first start wrote.
const Pair kExtensions[] = {
    // Audio that FFmpeg decodes.
    {"wav", "waveaudio"},
    {"aif", "waveaudio"},
    {"aiff", "waveaudio"},
    {"aifc", "waveaudio"},
    {"au", "waveaudio"},
    {"snd", "waveaudio"},
    {"flac", "waveaudio"},
    {"ogg", "waveaudio"},
    {"oga", "waveaudio"},
    {"opus", "waveaudio"},
    {"m4a", "waveaudio"},
    {"wma", "waveaudio"},
    {"wv", "waveaudio"},
    {"mka", "waveaudio"},
    // MIDI and karaoke.
    {"mid", "sequencer"},
    {"midi", "sequencer"},
    {"rmi", "sequencer"},
    {"kar", "sequencer"},
    // Video, pictures and the MPEG audio that the video device hands to the audio engine.
    {"avi", "avivideo"},
    {"mpg", "MPEGVideo"},
    {"mpeg", "MPEGVideo"},
    {"mpe", "MPEGVideo"},
    {"m1v", "MPEGVideo"},
    {"m2v", "MPEGVideo"},
    {"mp4", "MPEGVideo"},
    {"m4v", "MPEGVideo"},
    {"mkv", "MPEGVideo"},
    {"webm", "MPEGVideo"},
    {"mov", "MPEGVideo"},
    {"qt", "MPEGVideo"},
    {"wmv", "MPEGVideo"},
    {"asf", "MPEGVideo"},
    {"ogv", "MPEGVideo"},
    {"3gp", "MPEGVideo"},
    {"flv", "MPEGVideo"},
    {"ts", "MPEGVideo"},
    {"mpa", "MPEGVideo"},
    {"mp2", "MPEGVideo"},
    {"mp3", "MPEGVideo"},
    {"ra", "MPEGVideo"},
    {"rm", "MPEGVideo"},
    {"jpg", "MPEGVideo"},
    {"jpeg", "MPEGVideo"},
    {"bmp", "MPEGVideo"},
    {"gif", "MPEGVideo"},
    {"png", "MPEGVideo"},
    // Animations and CD tracks.
    {"fli", "Animation1"},
    {"flc", "Animation1"},
    {"cda", "cdaudio"},
};

} // namespace

QString MciWinIniPath()
{
    return WindowsFolder() + QStringLiteral("win.ini");
}

QString MciSystemIniPath()
{
    return WindowsFolder() + QStringLiteral("system.ini");
}

void SeedMciConfiguration()
{
    const QString system = MciSystemIniPath();
    // The section name is matched without regard to case, so an existing [MCI] section counts as
    // present and nothing is written into it.
    if (!IniSectionNames(system).contains(kMciSection, Qt::CaseInsensitive))
        for (const Pair& p : kDrivers)
            WriteIniString(system, kMciSection, QString::fromLatin1(p.key),
                           QString::fromLatin1(p.value));
    const QString win = MciWinIniPath();
    if (!IniSectionNames(win).contains(kExtensionsSection, Qt::CaseInsensitive))
        for (const Pair& p : kExtensions)
            WriteIniString(win, kExtensionsSection, QString::fromLatin1(p.key),
                           QString::fromLatin1(p.value));
}

QString MciDeviceTypeForExtension(const QString& extension)
{
    if (extension.isEmpty())
        return QString();
    // The extension is lower-cased because the seeded keys are lower case; an empty extension
    // returns empty without reading the file.
    return ReadIniString(MciWinIniPath(), kExtensionsSection, extension.toLower());
}

QString MciSeededDeviceTypeForExtension(const QString& extension)
{
    for (const Pair& p : kExtensions)
        if (extension.compare(QLatin1String(p.key), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.value);
    return QString();
}

QString FindInstalledMciDeviceType(const QString& deviceType)
{
    if (deviceType.isEmpty())
        return QString();
    // Scans the keys so that the answer keeps the key's own spelling; a key whose value is empty
    // counts as not installed.
    for (const QString& key : IniKeyNames(MciSystemIniPath(), kMciSection))
        if (key.compare(deviceType, Qt::CaseInsensitive) == 0)
            return ReadIniString(MciSystemIniPath(), kMciSection, key).isEmpty() ? QString() : key;
    return QString();
}

QString MciDriverFileForDeviceType(const QString& deviceType)
{
    // Example: the value C:\Windows\MCIWAVE.DRV becomes c:/windows/mciwave.drv and then
    // mciwave.drv; a value without a folder is returned lower-cased as it stands.
    QString driver = ReadIniString(MciSystemIniPath(), kMciSection, deviceType).trimmed().toLower();
    driver.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = driver.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? driver : driver.mid(slash + 1);
}

} // namespace sonolux
