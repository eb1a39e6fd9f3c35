/*
 * Builds a set of dialog callbacks backed by Qt's input, message and file boxes and the platform
 * folder chooser, and keeps one copy for the whole process that callers reach by reference. Tests
 * can overwrite any member of that copy, and ResetPreferencesDialogs rebuilds the whole set to go
 * back to the platform boxes.
 */
#include "app/widgets/PreferencesDialogs.h"

#include "platform/widgets/FolderChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace sonolux {
namespace {

// Each call returns a fresh set; no lambda captures anything, so any two sets behave the same.
PreferencesDialogs platformDialogs()
{
    PreferencesDialogs dialogs;
    dialogs.chooseFolder = [](QWidget* owner, const QString& title) {
        return ChooseFolder(owner, title);
    };
    dialogs.askText = [](QWidget* owner, const QString& title, const QString& prompt,
                         const QString& proposed) -> std::optional<QString> {
        // The ok flag stays false on cancel, so a cancelled box is told apart from an accepted
        // empty answer.
        bool ok = false;
        const QString text =
            QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, proposed, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    dialogs.question = [](QWidget* owner, const QString& title, const QString& text) {
        // Only a Yes answer returns true; No, or closing the box, gives false.
        return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    dialogs.retry = [](QWidget* owner, const QString& title, const QString& text) {
        return QMessageBox::warning(owner, title, text, QMessageBox::Retry | QMessageBox::Cancel,
                                    QMessageBox::Retry) == QMessageBox::Retry;
    };
    dialogs.message = [](QWidget* owner, QMessageBox::Icon icon, const QString& title,
                         const QString& text) {
        // A local modal box; exec returns only once the user has closed it.
        QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
        box.exec();
    };
    dialogs.chooseProgram = [](QWidget* owner, const QString& title, const QString& folder) {
        // Programs here carry no extension: the dialog offers what may be run.
        QFileDialog dialog(owner, title, folder, QStringLiteral("Exécutables (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Folders stay listed so the user can move through the tree, while the Executable filter
        // hides files that cannot be run.
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        // Anything that is not a regular file comes back empty, just as a cancel does.
        return chosen.isFile() ? chosen.absoluteFilePath() : QString();
    };
    return dialogs;
}

} // namespace

PreferencesDialogs& preferencesDialogs()
{
    // Function-local static, built on the first call; the returned reference stays valid, so
    // replaced members hold for every later caller.
    static PreferencesDialogs dialogs = platformDialogs();
    return dialogs;
}

void ResetPreferencesDialogs()
{
    // Assigns a whole fresh platform set, which discards every replacement at once.
    preferencesDialogs() = platformDialogs();
}

} // namespace sonolux
