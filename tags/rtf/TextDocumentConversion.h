#pragma once

#include "tags/rtf/RichTextDocument.h"

class QTextDocument;

namespace sonolux {

// Fills a text document (what the lyrics boxes edit) from a rich-text
// document, replacing its content.
void FillTextDocument(QTextDocument& target, const RichTextDocument& source);

// The rich-text document of a text document's content. A fragment without a
// font family of its own takes the document's default font.
RichTextDocument ToRichText(const QTextDocument& source);

} // namespace sonolux
