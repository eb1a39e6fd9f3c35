#pragma once

#include <QByteArray>
#include <QString>

namespace sonolux::slxedit {

// How the bytes of a playlist file became text, so that saving can give the
// file back in the same form.
enum class PlaylistEncoding
{
    Utf8,        // the whole file was valid UTF-8 (the form of files made here)
    Windows1252, // at least one byte sequence was not UTF-8: a file made on Windows
};

struct DecodedPlaylist
{
    QString text;
    PlaylistEncoding encoding = PlaylistEncoding::Utf8;
    // A UTF-8 byte-order mark opened the file. It is not part of the first
    // line, which would otherwise never match a search text.
    bool byteOrderMark = false;
};

// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252 for the whole
// file. Decoding never fails.
DecodedPlaylist decodePlaylistBytes(const QByteArray& bytes);

// UTF-8 text is written as UTF-8. Windows-1252 text is written byte for byte
// in that code page, so the unchanged lines of such a file keep their bytes;
// when the text holds a character the code page cannot carry, the whole text
// is written as UTF-8 instead of losing that character.
// A byte-order mark is written back before the text when the file had one.
QByteArray encodePlaylistText(const QString& text, PlaylistEncoding encoding,
                              bool byteOrderMark = false);

} // namespace sonolux::slxedit
