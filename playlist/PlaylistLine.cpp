#include "playlist/PlaylistLine.h"

#include "platform/PathHelpers.h"
#include "platform/TextCodec.h"

#include <QDir>

namespace sonolux {
namespace {

QString WithSlashes(const QString& line)
{
    QString copy = line;
    copy.replace(QLatin1Char('\\'), kPathSeparator);
    return copy;
}

} // namespace

ResolvedLine ResolvePlaylistLine(const QString& line, const QString& playlistFolder)
{
    ResolvedLine resolved;
    if (line.startsWith(kPathSeparator)) {
        resolved.kind = ResolvedLine::Absolute;
        resolved.candidate = line;
    } else if (line.size() >= 2 && line.at(1) == QLatin1Char(':')) {
        resolved.kind = ResolvedLine::Drive;
    } else if (line.startsWith(QLatin1Char('\\'))) {
        resolved.kind = ResolvedLine::FolderRooted;
        resolved.candidate = QDir::cleanPath(StripBackslash(playlistFolder) + WithSlashes(line));
    } else {
        resolved.kind = ResolvedLine::Relative;
        resolved.candidate = QDir::cleanPath(AddBackslash(playlistFolder) + WithSlashes(line));
    }
    return resolved;
}

QString DecodePlaylistLine(const QByteArray& bytes)
{
    // Most lines are plain ASCII: skip the UTF-8 validation for them.
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    return DecodeUtf8OrWindows1252(bytes);
}

} // namespace sonolux
