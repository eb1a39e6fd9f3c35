/*
 * Resolves the program's folders, each returned with a trailing '/'. ProgramFolder tries the
 * override first, then the executable's folder when a "portable" file lies beside it, then a
 * created "sonolux" folder under the generic data location. DataFolder prefers an environment
 * override, then the source tree's data when not running from the install prefix's bin, else the
 * installed path. WindowsFolder and TempFolder create their folders and restrict them to the
 * owner. The override is the only shared state; TempFolder, FindAsset and CreateProgramSubfolders
 * all reach it through ProgramFolder.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sonolux {
namespace {

// Empty means no override is set.
QString g_programFolderOverride;

QString withSlash(QString path)
{
    // Example: "a/b" becomes "a/b/"; "a/b/" is returned unchanged.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Whoever made the folder (an older version, another tool), the settings
// inside it are for our eyes only.
QString ensurePrivateFolder(const QString& path)
{
    QDir dir(path);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Any group or other bit resets the folder to owner-only read, write and search (0700).
    if (QFile::permissions(path) & others)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return withSlash(path);
}

QString executableFolder()
{
    // Without an application object there is no executable folder; callers then skip the checks
    // that need it.
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath();
}

} // namespace

void SetProgramFolderOverride(const QString& folder)
{
    // An empty argument clears the override.
    g_programFolderOverride = folder.isEmpty() ? QString() : withSlash(folder);
}

QString ProgramFolder()
{
    if (!g_programFolderOverride.isEmpty())
        return g_programFolderOverride;
    const QString exeDir = executableFolder();
    if (!exeDir.isEmpty() && QFileInfo::exists(exeDir + QStringLiteral("/portable")))
        return withSlash(exeDir);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + QStringLiteral("/sonolux");
    QDir().mkpath(folder);
    return withSlash(folder);
}

QString DataFolder()
{
    const QByteArray forced = qgetenv("SONOLUX_DATA_DIR");
    if (!forced.isEmpty())
        return withSlash(QFile::decodeName(forced));
    // A program started from the build tree uses the tree's assets, so that a
    // developer never runs against stale installed copies.
    const QString installed = QStringLiteral(SONOLUX_INSTALL_DATA_DIR);
    // Two levels up from the installed data folder: "/usr/share/sonolux" gives "/usr".
    const QString prefix = QFileInfo(QFileInfo(installed).absolutePath()).absolutePath();
    const QString exeDir = executableFolder();
    const bool runsInstalled =
        !exeDir.isEmpty() && exeDir.startsWith(prefix + QStringLiteral("/bin"));
    const QString sourceData = QStringLiteral(SONOLUX_SOURCE_DATA_DIR);
    // The source tree's data is used only when the program is not under the prefix's bin and that
    // folder exists.
    if (!runsInstalled && QFileInfo::exists(sourceData))
        return withSlash(sourceData);
    return withSlash(installed);
}

QString FindAsset(const QString& relativeName)
{
    // The program folder is searched first, so a copy there shadows the one in the data folder.
    for (const QString& folder : {ProgramFolder(), DataFolder()}) {
        const QString candidate = folder + relativeName;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QString WindowsFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return ensurePrivateFolder(base + QStringLiteral("/sonolux"));
}

QString TempFolder()
{
    // ProgramFolder already ends with '/', so "temp" is appended directly.
    const QString path = ProgramFolder() + QStringLiteral("temp");
    QDir dir(path);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    // Whatever created it, temp files of ours are for our eyes only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return withSlash(path);
}

QString WindowsMediaFolder()
{
    return QStringLiteral("/usr/share/sounds/");
}

void CreateProgramSubfolders()
{
    const QString root = ProgramFolder();
    for (const char* name : {"media", "lyrics", "temp", "SLX", "Images"}) {
        const QString path = root + QLatin1String(name);
        if (!QFileInfo::exists(path))
            QDir().mkpath(path);
    }
    // Called after the loop so a temp folder just made by mkpath with default permissions is
    // narrowed to the owner.
    TempFolder();
}

} // namespace sonolux
