/*
 * Path and volume helpers for a '/'-separated file system. The string helpers split or join paths
 * around kPathSeparator, QFileInfo answers the existence checks, and QStorageInfo answers which
 * volume holds a path and what kind it is. ShortenPathForDisplay builds on StripBackslash and
 * LastComponentOf.
 */
#include "platform/PathHelpers.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace sonolux {

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A zero-length file counts as missing.
    return info.exists() && !info.isDir() && info.size() > 0;
}

bool PathExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsFolder(const QString& path)
{
    const QFileInfo info(path);
    // Checked before isDir(), which alone would give false for a missing path.
    if (path.isEmpty() || !info.exists())
        return true;
    return info.isDir();
}

QString AddBackslash(const QString& text)
{
    return text.endsWith(kPathSeparator) ? text : text + kPathSeparator;
}

QString StripBackslash(const QString& text)
{
    return text.endsWith(kPathSeparator) ? text.left(text.size() - 1) : text;
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(kPathSeparator);
    // Keeps the slash: "/a/b.mp3" gives "/a/".
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString FileNameOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(kPathSeparator);
    // "/a/b.mp3" gives "b.mp3"; "b.mp3" stays as it is.
    return slash < 0 ? path : path.mid(slash + 1);
}

QString LastComponentOf(const QString& path)
{
    return FileNameOf(path);
}

QString ExtensionOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Searches the whole path, so "/a.b/c" gives "b/c".
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString DriveOf(const QString& path)
{
    // An empty path is looked up as the root volume.
    const QStorageInfo volume(path.isEmpty() ? QStringLiteral("/") : path);
    if (!volume.isValid())
        return QStringLiteral("/");
    // A root path such as "/media/usb" comes without the trailing '/', so one is added; "/" stays
    // "/".
    return AddBackslash(volume.rootPath());
}

DriveType DriveTypeOf(const QString& root)
{
    // Both sides end with '/', so "/media/usb" and "/media/usb/" name the same root.
    const QString wanted = AddBackslash(root.isEmpty() ? QStringLiteral("/") : root);
    const QStorageInfo volume(wanted);
    // A path inside a volume that is not its mount point, such as "/home" on the root volume,
    // gives NoRoot.
    if (!volume.isValid() || !volume.isReady() || AddBackslash(volume.rootPath()) != wanted)
        return DriveType::NoRoot;
    // The checks run in order, so an optical device or file system wins over every later test.
    const QByteArray type = volume.fileSystemType().toLower();
    if (volume.device().startsWith("/dev/sr") || type == "iso9660" || type == "udf")
        return DriveType::CdRom;
    if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" ||
        type.startsWith("fuse.sshfs"))
        return DriveType::Remote;
    if (type == "tmpfs" || type == "ramfs")
        return DriveType::RamDisk;
    // Any volume mounted under /media/ counts as removable, whatever its file system, unless an
    // earlier test matched.
    if (type == "vfat" || type == "exfat" || wanted.startsWith(QStringLiteral("/media/")))
        return DriveType::Removable;
    return DriveType::Fixed;
}

QString ShortPathOf(const QString& path)
{
    return path;
}

QString OemAccentsToAnsi(const QString& text)
{
    QString out = text;
    // Each character is changed in place through the reference; characters of other codes are
    // kept.
    for (QChar& ch : out) {
        switch (ch.unicode()) {
        case 130:
            ch = QChar(0x00E9);
            break; // é
        case 131:
            ch = QChar(0x00E2);
            break; // â
        case 133:
            ch = QChar(0x00E0);
            break; // à
        case 135:
            ch = QChar(0x00E7);
            break; // ç
        case 136:
            ch = QChar(0x00EA);
            break; // ê
        case 138:
            ch = QChar(0x00E8);
            break; // è
        case 140:
            ch = QChar(0x00EE);
            break; // î
        case 150:
            ch = QChar(0x00FB);
            break; // û
        case 151:
            ch = QChar(0x00F9);
            break; // ù
        default:
            break;
        }
    }
    return out;
}

QString ShortenPathForDisplay(const QString& path, int n)
{
    if (path.size() <= n)
        return path;
    // StripBackslash first, so a path ending in '/' keeps its last folder name.
    const QString last = LastComponentOf(StripBackslash(path));
    const QString middle = QStringLiteral("...") + kPathSeparator;
    // Example: n = 20 and last = "song.mp3" (8 characters) give keep = max(3, 20 - 4 - 8) = 8, so
    // the result is 20 characters. A long last component floors keep at 3, and the result can then
    // exceed n.
    const qsizetype keep = std::max<qsizetype>(3, n - middle.size() - last.size());
    return path.left(keep) + middle + last;
}

} // namespace sonolux
