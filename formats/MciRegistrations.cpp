#include "formats/MciRegistrations.h"

#include "media/mci/MciConfiguration.h"
#include "platform/Folders.h"
#include "platform/IniProfile.h"

namespace sonolux {
namespace {

const QString kExtensions = QStringLiteral("mci extensions");
const QString kMci = QStringLiteral("mci");

QString winIni()
{
    return WindowsFolder() + QStringLiteral("win.ini");
}

QString systemIni()
{
    return WindowsFolder() + QStringLiteral("system.ini");
}

QString extensionValue(const QString& key)
{
    return ReadIniString(winIni(), kExtensions, key);
}

QString deviceValue(const QString& key)
{
    return ReadIniString(systemIni(), kMci, key);
}

void registerIfMissing(const QString& extension, const QString& deviceType)
{
    if (extensionValue(extension).isEmpty())
        WriteIniString(winIni(), kExtensions, extension, deviceType);
}

} // namespace

void RegisterMciExtensions()
{
    // Our devices' defaults go in first, on a first start only, so that the
    // steps below complete them instead of creating the sections empty.
    SeedMciConfiguration();

    // Karaoke files are MIDI files: whatever plays "mid" plays "kar". An
    // empty "mid" is copied too, so the step runs again at the next start.
    if (extensionValue(QStringLiteral("kar")).isEmpty())
        WriteIniString(winIni(), kExtensions, QStringLiteral("kar"),
                       extensionValue(QStringLiteral("mid")));

    const bool mpegVideo = !deviceValue(QStringLiteral("mpegvideo")).isEmpty();
    for (const char* extension : {"mp3", "ra", "rm"})
        if (mpegVideo)
            registerIfMissing(QLatin1String(extension), QStringLiteral("MPEGVideo"));

    if (deviceValue(QStringLiteral("animation1")).isEmpty())
        WriteIniString(systemIni(), kMci, QStringLiteral("Animation1"),
                       QStringLiteral("mciaap.drv"));
    registerIfMissing(QStringLiteral("fli"), QStringLiteral("Animation1"));
    registerIfMissing(QStringLiteral("flc"), QStringLiteral("Animation1"));

    if (deviceValue(QStringLiteral("cdaudio")).isEmpty())
        WriteIniString(systemIni(), kMci, QStringLiteral("cdaudio"), QStringLiteral("mcicda.drv"));
    registerIfMissing(QStringLiteral("cda"), QStringLiteral("cdaudio"));
}

QString MciDriverDescription(const QString& driverValue)
{
    QString file = driverValue.trimmed().toLower();
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    file = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    struct Entry
    {
        const char* driver;
        const char* text;
    };
    // Our devices keep the classic driver names; the text says what plays.
    static const Entry kTable[] = {
        {"mciwave.drv", " (Wave Audio : FFmpeg)"}, {"mciseq.drv", " (MIDI Sequencer : FluidSynth)"},
        {"mciqtz.drv", " (MPEG Video : libmpv)"},  {"mciavi.drv", " (Video : libmpv)"},
        {"mciaap.drv", " (Animation : libmpv)"},   {"mcicda.drv", " (CD Audio : libcdio)"},
    };
    for (const Entry& entry : kTable)
        if (file == QLatin1String(entry.driver))
            return QString::fromUtf8(entry.text);
    return QString();
}

} // namespace sonolux
