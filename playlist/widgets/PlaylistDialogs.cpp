#include "playlist/widgets/PlaylistDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

namespace sonolux {
namespace {

// The file dialogs may change the process's current folder, which the
// folder browser relies on: it is put back afterwards.
class CurrentFolderKeeper
{
public:
    CurrentFolderKeeper() : saved_(QDir::currentPath()) {}
    ~CurrentFolderKeeper() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

QString RunFileDialog(QWidget* owner, const QString& title, const QString& filter,
                      const QString& folder, const QString& fileName, QFileDialog::AcceptMode mode,
                      const QString& defaultSuffix)
{
    CurrentFolderKeeper keeper;
    QFileDialog dialog(owner, title, folder, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

PlaylistDialogs PlatformDialogs()
{
    PlaylistDialogs d;
    d.message = [](QWidget* owner, QMessageBox::Icon icon, const QString& title,
                   const QString& text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
        box.exec();
    };
    d.askText = [](QWidget* owner, const QString& title,
                   const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    d.openFile = [](QWidget* owner, const QString& title, const QString& filter,
                    const QString& folder, const QString& fileName) {
        return RunFileDialog(owner, title, filter, folder, fileName, QFileDialog::AcceptOpen,
                             QString());
    };
    d.saveFile = [](QWidget* owner, const QString& title, const QString& filter,
                    const QString& folder, const QString& fileName, const QString& defaultSuffix) {
        return RunFileDialog(owner, title, filter, folder, fileName, QFileDialog::AcceptSave,
                             defaultSuffix);
    };
    return d;
}

} // namespace

PlaylistDialogs& playlistDialogs()
{
    static PlaylistDialogs dialogs = PlatformDialogs();
    return dialogs;
}

void ResetPlaylistDialogs()
{
    playlistDialogs() = PlatformDialogs();
}

} // namespace sonolux
