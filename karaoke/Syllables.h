#pragma once

#include "karaoke/SyncFile.h"

#include <QString>
#include <QStringList>

namespace sonolux::karaoke {

// The character that separates the syllables of one word in editable lyrics
// (Windows-1252 byte 178).
inline constexpr QChar kSyllableMark = QChar(0x00B2);

// Cuts editable lyrics into syllables: a space, "²" or line feed ends a
// syllable; the space stays in it, "²" and line feeds do not; a carriage
// return becomes "/" (line end). A line feed without a carriage return before
// it (text from an editor here) ends the line the same way. Every syllable,
// even an empty one, becomes an entry of a fresh table with time 0.
QStringList SplitSyllables(const QString& text, SyncFile& table);

// Reads the file into the table and rebuilds the editable text: syllables of
// one word joined by "²", line ends as CR LF, "/" alone as an empty line.
// Empty text when the file cannot be read.
QString JoinSyllables(const QString& path, SyncFile& table);
// The same from a table already in memory.
QString JoinSyllables(const SyncFile& table);

} // namespace sonolux::karaoke
