#pragma once

#include <QString>

namespace sonolux {

// What a folder's file system holds, as far as a search for media cares.
enum class FileSystemKind
{
    Ordinary, // disks, network shares, removable media
    Memory,   // tmpfs and ramfs: /run, /dev, /dev/shm, run-time state
    Kernel,   // proc, sysfs, devpts, cgroup... : the kernel's own views
};

// By the type of the file system holding the open folder (fstatfs);
// Ordinary when it cannot be told.
FileSystemKind FileSystemKindOf(int folderDescriptor);
FileSystemKind FileSystemKindOf(const QString& folder);

} // namespace sonolux
