#pragma once

#include "karaoke/KaraokeSong.h"

#include <QString>

#include <optional>

namespace sonolux::karaoke {

// Enhanced LRC: "[mm:ss.xx]" at the start of each line, "<mm:ss.xx>" before
// each syllable, "[ti:]" and "[ar:]" for title and artist. A paragraph break
// is written as an empty timed line.
QString WriteLrc(const KaraokeSong& song);
// The same into a UTF-8 file, replaced whole in one atomic write.
bool WriteLrcFile(const QString& path, const KaraokeSong& song);

// Reads plain and enhanced LRC: a line without syllable times is one
// syllable; a line with several time tags is sung at each of them; "[offset:]"
// moves every time (positive: earlier). Nothing when no line is timed.
std::optional<KaraokeSong> ReadLrc(const QString& text);

// "mm:ss.xx", minutes growing past 99 when needed.
QString LrcTime(qint64 ms);

} // namespace sonolux::karaoke
