#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace sonolux {

// The boxes the preferences dialog opens. Each is replaceable, so that tests
// and scripted runs answer them without a person.
struct PreferencesDialogs
{
    // A folder; empty when cancelled.
    std::function<QString(QWidget* owner, const QString& title)> chooseFolder;
    // An input box with a proposed answer; nullopt when cancelled.
    std::function<std::optional<QString>(QWidget* owner, const QString& title,
                                         const QString& prompt, const QString& proposed)>
        askText;
    // A Yes/No question; true for Yes.
    std::function<bool(QWidget* owner, const QString& title, const QString& text)> question;
    // Retry / Cancel; true for Retry.
    std::function<bool(QWidget* owner, const QString& title, const QString& text)> retry;
    std::function<void(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                       const QString& text)>
        message;
    // An existing program file, starting in `folder`; empty when cancelled.
    std::function<QString(QWidget* owner, const QString& title, const QString& folder)>
        chooseProgram;
};

// The dialogs in use; the platform's by default.
PreferencesDialogs& preferencesDialogs();
void ResetPreferencesDialogs();

} // namespace sonolux
