/*
 * Classifies the file system holding a folder by the f_type that fstatfs reports, as Memory,
 * Kernel or Ordinary. The path overload opens the folder read-only as a directory and hands the
 * descriptor to the other overload. Every failure gives Ordinary, so a folder that cannot be
 * classified is treated like a disk.
 */
#include "browser/FileSystemKind.h"

#include <QFile>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace sonolux {
namespace {

// Types <linux/magic.h> leaves out.
constexpr unsigned long kMqueueMagic = 0x19800202;
constexpr unsigned long kConfigfsMagic = 0x62656570;
constexpr unsigned long kFusectlMagic = 0x65735543;
constexpr unsigned long kRpcPipefsMagic = 0x67596969;

} // namespace

FileSystemKind FileSystemKindOf(int folderDescriptor)
{
    struct statfs facts;
    // If fstatfs fails, the folder counts as Ordinary and a search still reads it.
    if (fstatfs(folderDescriptor, &facts) != 0)
        return FileSystemKind::Ordinary;
    // The cast lets the unsigned constants compare whatever signed type f_type has.
    switch (static_cast<unsigned long>(facts.f_type)) {
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
        return FileSystemKind::Memory;
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BPF_FS_MAGIC:
    case BINFMTFS_MAGIC:
    case HUGETLBFS_MAGIC:
    case NSFS_MAGIC:
    case kMqueueMagic:
    case kConfigfsMagic:
    case kFusectlMagic:
    case kRpcPipefsMagic:
        return FileSystemKind::Kernel;
    default:
        return FileSystemKind::Ordinary;
    }
}

FileSystemKind FileSystemKindOf(const QString& folder)
{
    // O_DIRECTORY makes the open fail on anything but a folder, which then counts as Ordinary.
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileSystemKind::Ordinary;
    const FileSystemKind kind = FileSystemKindOf(fd);
    // The descriptor exists only for this test.
    close(fd);
    return kind;
}

} // namespace sonolux
