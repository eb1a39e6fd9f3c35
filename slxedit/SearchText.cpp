/*
 * Derives the search text proposed on opening and tells whether a text is a Windows path, which
 * decides letter case in deleteSearchText.
 */
#include "slxedit/SearchText.h"

namespace sonolux::slxedit {

QString defaultSearchText(const QString& playlistPath)
{
    // Mixed separators pick '/': "C:\dir/list.slx" gives "C:\dir/".
    const QChar separator =
        playlistPath.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    const qsizetype last = playlistPath.lastIndexOf(separator);
    if (last < 0)
        return {};
    return playlistPath.left(last + 1);
}

bool isWindowsFormPath(const QString& text)
{
    const bool driveLetter = text.size() >= 2 && text.at(1) == QLatin1Char(':') &&
                             text.at(0).toUpper() >= QLatin1Char('A') &&
                             text.at(0).toUpper() <= QLatin1Char('Z');
    return driveLetter || text.contains(QLatin1Char('\\'));
}

} // namespace sonolux::slxedit
