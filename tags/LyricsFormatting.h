#pragma once

#include "tags/rtf/RichTextDocument.h"

#include <QString>

class QTextCursor;

namespace sonolux {

// The lyrics box's formatting commands. Each works on the cursor's selection
// when there is one, else on the whole text, which is then left unselected.

enum class CharacterStyle
{
    Bold,
    Italic,
    Underline
};

void ApplyAlignment(QTextCursor& cursor, ParagraphAlignment alignment);

// Sets the style when the text it works on is all plain, clears it when the
// text is all styled, and does nothing when it is mixed. Returns whether the
// text changed.
bool ToggleStyle(QTextCursor& cursor, CharacterStyle style);

// Every piece of text grows or shrinks by delta points, never below 2.
void ChangeFontSize(QTextCursor& cursor, double deltaPoints);

void SetFontFamily(QTextCursor& cursor, const QString& family);

// Centres every paragraph and gives all text one font name and size, as
// lyrics without formatting of their own are shown.
void FormatAsPlainLyrics(RichTextDocument& document, const QString& family, double points);

} // namespace sonolux
