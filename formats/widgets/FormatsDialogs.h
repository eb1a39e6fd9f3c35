#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace sonolux {

// The message boxes of the formats windows. Each is replaceable, so that
// tests and scripted runs answer them without a person.
struct FormatsDialogs
{
    // A Yes/No question; true for Yes.
    std::function<bool(QWidget* owner, const QString& title, const QString& text)> question;
    std::function<void(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                       const QString& text)>
        message;
};

// The dialogs in use; the platform's by default.
FormatsDialogs& formatsDialogs();
void ResetFormatsDialogs();

} // namespace sonolux
