/*
 * Asks the desktop's dialog for an existing directory, starting at the working directory without
 * resolving symlinks, and returns its cleaned path or an empty string.
 */
#include "platform/widgets/FolderChooser.h"

#include <QDir>
#include <QFileDialog>

namespace sonolux {

QString ChooseFolder(QWidget* owner, const QString& title)
{
    const QString folder = QFileDialog::getExistingDirectory(owner, title, QDir::currentPath(),
                                                             QFileDialog::ShowDirsOnly |
                                                                 QFileDialog::DontResolveSymlinks);
    // A cancelled dialog and a folder that no longer exists both give an empty string.
    if (folder.isEmpty() || !QDir(folder).exists())
        return QString();
    return QDir::cleanPath(folder);
}

} // namespace sonolux
