/*
 * Turns one playlist line into the path to look for and the kind of reference it is, and turns a
 * line's raw bytes into text. ResolvePlaylistLine handles the program's own lines.
 * ResolveForeignPlaylistLine first picks out URL schemes and otherwise hands the line to
 * ResolvePlaylistLine. Folder-rooted and relative lines have their backslashes turned into
 * separators by WithSlashes before the playlist's folder is put in front and the result cleaned.
 */
#include "playlist/PlaylistLine.h"

#include "platform/PathHelpers.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QUrl>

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
    // An absolute line is kept exactly as written, without cleanPath.
    if (line.startsWith(kPathSeparator)) {
        resolved.kind = ResolvedLine::Absolute;
        resolved.candidate = line;
    } else if (line.size() >= 2 && line.at(1) == QLatin1Char(':')) {
        resolved.kind = ResolvedLine::Drive;
    } else if (line.startsWith(QLatin1Char('\\'))) {
        resolved.kind = ResolvedLine::FolderRooted;
        // Once converted, the line already begins with a separator, so the folder's trailing one
        // is removed: folder "/music/" and line "\rock\a.mp3" give "/music/rock/a.mp3".
        resolved.candidate = QDir::cleanPath(StripBackslash(playlistFolder) + WithSlashes(line));
    } else {
        resolved.kind = ResolvedLine::Relative;
        // cleanPath also resolves dot segments: folder "/music" and line "../b.mp3" give "/b.mp3".
        resolved.candidate = QDir::cleanPath(AddBackslash(playlistFolder) + WithSlashes(line));
    }
    return resolved;
}

ResolvedLine ResolveForeignPlaylistLine(const QString& line, const QString& playlistFolder)
{
    // A scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
    // One letter before ':' is a drive.
    qsizetype colon = 0;
    // Only ASCII letters and digits count towards a scheme, so a line starting with an accented
    // letter never reads as a URL.
    if (!line.isEmpty() && line.at(0).isLetter() && line.at(0).unicode() < 0x80) {
        colon = 1;
        while (colon < line.size() && line.at(colon).unicode() < 0x80 &&
               (line.at(colon).isLetterOrNumber() || line.at(colon) == QLatin1Char('+') ||
                line.at(colon) == QLatin1Char('-') || line.at(colon) == QLatin1Char('.')))
            ++colon;
    }
    // colon < 2 covers lines with no leading ASCII letter (colon 0) and one-letter prefixes such
    // as "C:\x", which go on to become Drive lines.
    if (colon < 2 || colon >= line.size() || line.at(colon) != QLatin1Char(':'))
        return ResolvePlaylistLine(line, playlistFolder);
    // "Artist: Title.mp3" is a file name; a URL has "//" after its scheme
    // (a file: URL at least "/").
    const QStringView rest = QStringView(line).sliced(colon + 1);
    const bool file = line.left(colon).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
    // "Artist: Title.mp3" has the scheme-like "Artist" but rest " Title.mp3", so it falls back to
    // a relative name.
    if (file ? !rest.startsWith(kPathSeparator) : !rest.startsWith(QLatin1String("//")))
        return ResolvePlaylistLine(line, playlistFolder);
    ResolvedLine resolved;
    resolved.kind = ResolvedLine::Elsewhere;
    if (!file)
        return resolved;
    // A file on another host is no file here.
    const QUrl url(line);
    if (!url.isValid() || !(url.host().isEmpty() || url.host().compare(QLatin1String("localhost"),
                                                                       Qt::CaseInsensitive) == 0))
        return resolved;
    const QString local = url.path(QUrl::FullyDecoded);
    // A decoded path that does not start with '/' leaves the line Elsewhere.
    if (local.startsWith(kPathSeparator)) {
        resolved.kind = ResolvedLine::Absolute;
        resolved.candidate = QDir::cleanPath(local);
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
    // Bytes below 0x80 are the same characters in Latin-1 and UTF-8; empty input gives an empty
    // string.
    if (ascii)
        return QString::fromLatin1(bytes);
    return DecodeUtf8OrWindows1252(bytes);
}

} // namespace sonolux
