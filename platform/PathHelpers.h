#pragma once

#include <QString>

namespace sonolux {

// The program's path helpers with the platform's separator '/'.
// Paths are compared exactly (file systems here are case-sensitive);
// extensions are compared in lower case by their callers.

inline constexpr QChar kPathSeparator = QLatin1Char('/');

// True when the file's length can be read and is not zero: false for a
// missing file, a folder and an empty file.
bool FileExists(const QString& path);

// True when the path (file or folder) exists.
bool PathExists(const QString& path);

// True for a folder and also for a path that cannot be read (a missing path
// counts as a folder); false for an existing file.
bool IsFolder(const QString& path);

QString AddBackslash(const QString& text);   // appends '/' unless present
QString StripBackslash(const QString& text); // removes one trailing '/'

// Empty when the path holds no separator, else up to and including the last one.
QString FolderOf(const QString& path);
// After the last separator; the whole text when it holds none.
QString FileNameOf(const QString& path);
// The characters after the last separator (empty when the path ends with one).
QString LastComponentOf(const QString& path);
// After the last '.', without the dot (even when the dot is in a folder name);
// empty when there is no '.'. Case is kept.
QString ExtensionOf(const QString& path);

// The root of the mounted volume holding the path, with a trailing '/'
// ("/" when nothing better is known).
QString DriveOf(const QString& path);

enum class DriveType
{
    NoRoot = 0,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};
// The kind of volume mounted at root; NoRoot when nothing is mounted there.
DriveType DriveTypeOf(const QString& root);

// 8.3 names do not exist here: the path itself.
QString ShortPathOf(const QString& path);

// Replaces the DOS code-page accents 130, 131, 133, 135, 136, 138, 140, 150,
// 151 (as characters of those codes) by é, â, à, ç, ê, è, î, û, ù.
QString OemAccentsToAnsi(const QString& text);

// A path longer than n characters becomes its beginning, ".../" and its last
// component.
QString ShortenPathForDisplay(const QString& path, int n);

} // namespace sonolux
