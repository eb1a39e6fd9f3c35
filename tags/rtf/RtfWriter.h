#pragma once

#include "tags/rtf/RichTextDocument.h"

#include <QByteArray>

namespace sonolux {

// Writes a document as RTF in Windows-1252 ("\'hh" for its accented letters,
// "\uN?" for the rest), which ReadRtf reads back to the same document and
// word processors open. A run without a font name uses font 0, an entry
// without a name, so that the reader gives it back without one.
QByteArray WriteRtf(const RichTextDocument& document);

} // namespace sonolux
