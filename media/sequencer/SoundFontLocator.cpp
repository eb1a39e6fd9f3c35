/*
 * Lists the SoundFont paths to try, an environment override first, and returns the first that is a
 * regular file.
 */
#include "media/sequencer/SoundFontLocator.h"

#include <QFileInfo>

namespace sonolux {

QStringList SoundFontCandidates()
{
    QStringList list;
    const QString forced = qEnvironmentVariable("SONOLUX_SOUNDFONT");
    // The override is only put first; if it names no file, the search goes on to the fixed paths.
    if (!forced.isEmpty())
        list << forced;
    list << QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")
         << QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")
         << QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")
         << QStringLiteral("/usr/share/sounds/sf3/default-GM.sf3")
         << QStringLiteral("/usr/share/sounds/sf3/MuseScore_General.sf3")
         << QStringLiteral("/usr/share/soundfonts/default.sf2")
         << QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2")
         << QStringLiteral("/usr/share/sounds/sf2/fluidr3_gm.sf2");
    return list;
}

QString FindSoundFont()
{
    for (const QString& candidate : SoundFontCandidates()) {
        const QFileInfo info(candidate);
        // isFile() follows symbolic links; the canonical path resolves them, so "info product"
        // shows the real file's name.
        if (info.isFile())
            return info.canonicalFilePath();
    }
    return QString();
}

} // namespace sonolux
