/*
 * Builds the list of places the browser offers: the home folder, the audio CD's track folder while
 * it holds .cda files, and each mounted volume that isUserVolume accepts. A root already listed is
 * skipped, so home and the CD folder win over a volume mounted at the same place. Each volume gets
 * a label and a kind from its device, file system type and mount point. VolumeReady separately
 * checks whether one root can be listed at this moment.
 */
#include "browser/MountedVolumes.h"

#include "platform/Folders.h"
#include "platform/PathHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

namespace sonolux {
namespace {

// Volumes that hold no user files: kernel and runtime file systems.
bool isUserVolume(const QStorageInfo& volume)
{
    // A volume of any of these file system types is left out, wherever it is mounted.
    static const QStringList kSkippedTypes = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),   QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("cgroup"),  QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),  QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),    QStringLiteral("mqueue"),  QStringLiteral("hugetlbfs"),
        QStringLiteral("configfs"),   QStringLiteral("fusectl"), QStringLiteral("binfmt_misc"),
        QStringLiteral("autofs"),     QStringLiteral("bpf"),     QStringLiteral("overlay"),
        QStringLiteral("squashfs"),   QStringLiteral("nsfs"),    QStringLiteral("efivarfs")};
    const QString type = QString::fromLatin1(volume.fileSystemType());
    if (kSkippedTypes.contains(type))
        return false;
    const QString root = volume.rootPath();
    // A root equal to one of these folders or below it is left out unless it lies under
    // /run/media/; e.g. "/run/media/usb" is kept, "/run/user/1000" is not.
    for (const char* system : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib"})
        if (root == QLatin1String(system) ||
            root.startsWith(QLatin1String(system) + QLatin1Char('/')))
            // Removable media are mounted below /run/media; keep those.
            return root.startsWith(QLatin1String("/run/media/"));
    // Other memory file systems count only at /tmp or under /media.
    if (type == QLatin1String("tmpfs"))
        return root == QLatin1String("/tmp") || root.startsWith(QLatin1String("/media"));
    return true;
}

} // namespace

QList<BrowsableVolume> BrowsableVolumes()
{
    QList<BrowsableVolume> volumes;
    QStringList roots;
    const auto add = [&](const QString& root, const QString& label, BrowsableVolume::Kind kind) {
        volumes.append({root, label, kind});
        roots.append(root);
    };
    // Home is added first, so the root check below drops a volume mounted exactly at the home
    // folder.
    add(AddBackslash(QDir::homePath()), QDir::homePath(), BrowsableVolume::Kind::Home);
    const QString cdFolder = ProgramFolder() + QStringLiteral("cd/");
    // The audio CD entry shows only while the track folder holds at least one .cda file.
    if (!QDir(cdFolder).entryList({QStringLiteral("*.cda")}, QDir::Files).isEmpty())
        add(cdFolder, QStringLiteral("Audio CD"), BrowsableVolume::Kind::AudioCd);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!isUserVolume(volume))
            continue;
        const QString root = AddBackslash(volume.rootPath());
        if (roots.contains(root))
            continue;
        const QString device = QString::fromLocal8Bit(volume.device());
        const QString type = QString::fromLatin1(volume.fileSystemType());
        // A disc is known by an optical drive's device name or a CD/DVD file system; it is chosen
        // before removable.
        const bool disc = device.startsWith(QLatin1String("/dev/sr")) ||
                          type == QLatin1String("iso9660") || type == QLatin1String("udf");
        const bool removable = root.startsWith(QLatin1String("/media/")) ||
                               root.startsWith(QLatin1String("/run/media/"));
        const QString name = volume.displayName();
        // The label is the mount point alone when the display name is empty or repeats it,
        // otherwise e.g. "/media/usb (STICK)".
        const QString label = (name.isEmpty() || name == volume.rootPath())
                                  ? volume.rootPath()
                                  : QStringLiteral("%1 (%2)").arg(volume.rootPath(), name);
        add(root, label,
            disc ? BrowsableVolume::Kind::Disc
                 : (removable ? BrowsableVolume::Kind::Removable : BrowsableVolume::Kind::Fixed));
    }
    return volumes;
}

bool VolumeReady(const QString& root)
{
    const QStorageInfo volume(root);
    const QFileInfo info(root);
    // A root that QStorageInfo cannot resolve is judged by its folder's permissions alone.
    return info.isDir() && info.isReadable() && info.isExecutable() &&
           (!volume.isValid() || volume.isReady());
}

} // namespace sonolux
