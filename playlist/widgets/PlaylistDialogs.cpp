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

// The extension of a name filter's first pattern ("WinAMP Playlist (*.m3u)"
// gives "m3u"); empty when it has none of its own.
QString SuffixOfNameFilter(const QString& nameFilter)
{
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    const QString inside =
        open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
    const QStringList patterns = inside.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (patterns.isEmpty() || !patterns.first().startsWith(QLatin1String("*.")))
        return QString();
    const QString suffix = patterns.first().mid(2);
    for (const QChar c : suffix)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') ||
            c == QLatin1Char('.'))
            return QString();
    return suffix;
}

// A name typed without extension takes the extension of the type chosen in
// the dialog, so that the overwrite question and the file written are about
// the same name. The dialog matches the typed name against the folder's
// files (and selects the one it finds) as the text changes, with the
// default extension of that moment: the extension follows the type as soon
// as it is chosen, and once more when the name is accepted.
class PlaylistFileDialog : public QFileDialog
{
public:
    PlaylistFileDialog(QWidget* owner, const QString& title, const QString& folder,
                       const QString& filter, const QString& fallbackSuffix)
        : QFileDialog(owner, title, folder, filter), fallbackSuffix_(fallbackSuffix)
    {
        connect(this, &QFileDialog::filterSelected, this, [this] { followType(); });
    }

    void accept() override
    {
        followType();
        QFileDialog::accept();
    }

private:
    void followType()
    {
        if (acceptMode() != AcceptSave || fallbackSuffix_.isEmpty())
            return;
        const QString chosen = SuffixOfNameFilter(selectedNameFilter());
        setDefaultSuffix(chosen.isEmpty() ? fallbackSuffix_ : chosen);
    }

    QString fallbackSuffix_;
};

QString RunFileDialog(QWidget* owner, const QString& title, const QString& filter,
                      const QString& folder, const QString& fileName, QFileDialog::AcceptMode mode,
                      const QString& defaultSuffix)
{
    CurrentFolderKeeper keeper;
    PlaylistFileDialog dialog(owner, title, folder, filter, defaultSuffix);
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
