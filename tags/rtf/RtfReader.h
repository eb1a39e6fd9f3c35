#pragma once

#include "tags/rtf/RichTextDocument.h"

#include <QByteArray>

namespace sonolux {

// Reads rich text as lyrics files and word processors write it: paragraph
// alignment, fonts, sizes, bold, italic, underline, text colours, "\'hh" and
// "\uN" escapes in the document's code page ("\ansicpgN") or a font's
// character set. Everything else (style sheets, pictures, fields' codes,
// document information, unknown control words and "\*" groups) is skipped.
//
// Any input is read in time and memory proportional to its size: nesting
// deeper than a word processor ever writes is skipped, numbers are cut to
// ten digits, unclosed groups end with the input. Text that does not start
// with "{\rtf" still reads, as plain RTF text.
RichTextDocument ReadRtf(const QByteArray& rtf);

// True when the bytes start (after blanks) with "{\rtf".
bool LooksLikeRtf(const QByteArray& bytes);

} // namespace sonolux
