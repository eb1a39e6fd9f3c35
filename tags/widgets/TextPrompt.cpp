/*
 * Provides the program's TextPrompt as a QInputDialog line edit: the message is its label, the
 * title its window title, and the default text fills the edit.
 */
#include "tags/widgets/TextPrompt.h"

#include <QInputDialog>

namespace sonolux {

TextPrompt DefaultTextPrompt()
{
    return [](QWidget* parent, const QString& message, const QString& title,
              const QString& defaultText) -> std::optional<QString> {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(parent, title, message, QLineEdit::Normal, defaultText, &ok);
        // Cancel or closing the dialog gives nullopt. OK with an empty field returns an empty
        // string, which callers reject themselves.
        if (!ok)
            return std::nullopt;
        return answer;
    };
}

} // namespace sonolux
