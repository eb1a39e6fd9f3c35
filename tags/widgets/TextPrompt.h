#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace sonolux {

// Asks the user for a line of text: the answer, or nothing on Cancel.
using TextPrompt = std::function<std::optional<QString>(
    QWidget* parent, const QString& message, const QString& title, const QString& defaultText)>;

// The program's prompt dialog.
TextPrompt DefaultTextPrompt();

} // namespace sonolux
