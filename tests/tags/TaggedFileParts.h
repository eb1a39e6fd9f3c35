#pragma once

#include <QByteArray>

namespace sonolux::test {

// Pieces of MP3 files as other programs leave them, to build files whose
// other blocks a tag or lyrics write must keep byte for byte.

// An ID3v2.3 tag at the front with one title frame.
QByteArray Id3v2Header(const QByteArray& title);
// Audio frames stand-in: frame sync words and varied bytes.
QByteArray AudioBody(int size);
// An APEv2 tag (header, one item, footer) as players append it.
QByteArray ApeTag(const QByteArray& key, const QByteArray& value);
// "LYRICSBEGIN" lyrics "LYRICSEND".
QByteArray Lyrics3Block(const QByteArray& lyrics);
// A raw 128-byte ID3v1 block with the given field bytes (NUL-padded when
// nulPadding, space-padded otherwise).
QByteArray RawTag(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                  const QByteArray& year, const QByteArray& comment, unsigned char genre,
                  bool nulPadding = false);

} // namespace sonolux::test
