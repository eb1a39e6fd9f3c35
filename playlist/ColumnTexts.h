#pragma once

#include <QString>

namespace sonolux {

// Column texts of the playlist (and of the browser list). Their text order is
// the order a user expects: the blanks in front of a size make text order the
// numeric order up to 999,999 KB, and dates read year first.

// bytes / 1024, right-aligned with blanks to six characters, then " k";
// " k" alone for a length that could not be read (negative).
QString SizeText(qint64 bytes);

// yyyy/MM/dd of the local modification time; 1899/12/30 (the zero date) when
// the time is unknown (PlaylistItem::kNoDate).
QString DateText(qint64 secondsSinceEpoch);

// The description the desktop's MIME database gives the extension, or
// fallbackWord followed by the extension in capitals when it knows none.
QString TypeTextFor(const QString& extension, const QString& fallbackWord);

// TypeTextFor with text 342 ("Fichier " / "File ") as fallback word.
QString TypeText(const QString& path);

} // namespace sonolux
