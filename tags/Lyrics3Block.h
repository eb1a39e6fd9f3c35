#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sonolux {

// The Lyrics3 block of an MP2/MP3 file sits just before its ID3v1 tag:
// "LYRICSBEGIN", at most 5100 bytes of Windows-1252 text (lines ended by CR
// LF), "LYRICSEND". It has no length field: "LYRICSEND" is found in the 9
// bytes before the tag and "LYRICSBEGIN" in the 5111 bytes before that (the
// last one there, so that an older or broken block in front is passed over;
// lyrics never hold the marker, the writer sees to it).
constexpr int kLyricsMaxBytes = 5100;
constexpr int kLyricsWindow = 11 + kLyricsMaxBytes;
// What a block adds besides its lyrics: the two markers and the tag.
constexpr int kLyricsOverhead = 11 + 9 + 128;
// The end of a file that holds the longest block and its tag.
constexpr int kLyricsTail = kLyricsWindow + 9 + 128;

// The raw lyrics bytes of the file's block; empty optional when the file has
// no block (too short, no tag at the end, no "LYRICSEND" before the tag, no
// "LYRICSBEGIN" in the window, or unreadable). A block holding no lyrics
// gives an empty array. A block counts only with a tag after it: without
// one, the bytes after "LYRICSEND" are someone else's, maybe audio.
std::optional<QByteArray> FindLyricsBlock(const QString& path);
// The same, from the last kLyricsTail bytes of a file (the whole file when
// it is shorter).
std::optional<QByteArray> FindLyricsInTail(const QByteArray& tail);

// The lyrics text of the file's block (lines ended by CR LF as stored);
// empty when there is none.
QString ReadLyricsBlock(const QString& path);

// Writes "LYRICSBEGIN", the lyrics, "LYRICSEND" and the 128-byte tag block at
// (file length - bytesFromEnd). Lines are stored with CR LF, and a marker
// word typed in the lyrics is stored in lower case; lyrics longer
// than 5100 bytes are cut there, since no reader would find a longer block.
// When the region would not cover the bytesFromEnd bytes it replaces (shorter
// or deleted lyrics over longer ones), the lyrics are padded with spaces, so
// the file keeps its length and no stale bytes remain. Never shortens the
// file; a failed write leaves it as it was. Refused when bytesFromEnd is
// not the region the file holds (the old block, the tag, or nothing).
bool WriteLyricsAndTag(const QString& path, const QString& lyrics, qint64 bytesFromEnd,
                       const QByteArray& tagBlock);

// The region WriteLyricsAndTag writes over the last bytesFromEnd bytes.
QByteArray LyricsRegion(const QString& lyrics, qint64 bytesFromEnd, const QByteArray& tagBlock);

// The lyrics bytes as they are stored: Windows-1252, CR LF line ends, cut to
// 5100 bytes.
QByteArray EncodeLyrics(const QString& lyrics);

} // namespace sonolux
