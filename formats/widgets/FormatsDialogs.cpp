/*
 * Supplies the platform message boxes for the formats windows: a Yes/No question that defaults to
 * Yes, and a modal box with one OK button. formatsDialogs returns one shared instance whose
 * functions callers may replace. ResetFormatsDialogs restores the platform functions.
 */
#include "formats/widgets/FormatsDialogs.h"

namespace sonolux {
namespace {

FormatsDialogs platformDialogs()
{
    FormatsDialogs dialogs;
    dialogs.question = [](QWidget* owner, const QString& title, const QString& text) {
        return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    dialogs.message = [](QWidget* owner, QMessageBox::Icon icon, const QString& title,
                         const QString& text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
        box.exec();
    };
    return dialogs;
}

} // namespace

FormatsDialogs& formatsDialogs()
{
    static FormatsDialogs dialogs = platformDialogs();
    return dialogs;
}

void ResetFormatsDialogs()
{
    formatsDialogs() = platformDialogs();
}

} // namespace sonolux
