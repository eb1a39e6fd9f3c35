#include "core/RecentPlaylists.h"

#include "core/Preferences.h"

namespace sonolux {
namespace {

QString recentName(int index)
{
    return QStringLiteral("Recent%1").arg(index);
}

} // namespace

QStringList RecentPlaylists::load()
{
    QStringList entries;
    for (int i = 0; i < kSize; ++i)
        entries << ReadPref(recentName(i), QString());
    return entries;
}

void RecentPlaylists::add(const QString& path)
{
    QStringList entries = load();
    // Paths name files on a case-sensitive file system: only the same path is
    // the same playlist.
    entries.removeAll(path);
    entries.removeAll(QString());
    entries.prepend(path);
    for (int i = 0; i < kSize; ++i)
        WritePref(recentName(i), i < entries.size() ? entries[i] : QString());
}

} // namespace sonolux
