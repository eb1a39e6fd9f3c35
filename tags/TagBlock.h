#pragma once

#include "tags/TagRecord.h"

#include <QByteArray>
#include <QString>

namespace sonolux {

// The ID3v1 block: the last 128 bytes of an MP2/MP3 file, "TAG" then title
// (30), artist (30), album (30), year (4), comment (30) and a genre byte. Text
// is Windows-1252, one byte per character.
constexpr int kTagBlockSize = 128;

// The tag text of a file: bytes 3 to 126 of its block with every NUL turned
// into a space, then the genre byte as stored (125 bytes); empty when the file
// has no tag (missing "TAG", or 128 bytes long or shorter). fileError, when
// given, is set when the file could not be opened or read, so that callers that
// care can tell an unreadable file from one without a tag.
QByteArray ReadTagBlock(const QString& path, bool* fileError = nullptr);

// The tag text of a 128-byte block (empty when it is not a tag block).
QByteArray TagTextOfBlock(const QByteArray& block);

// The record of a tag text. Empty text (no tag) gives empty fields, year 0
// and genre 0 "Blues"; a genre byte above 125 gives an empty genre name.
TagRecord ParseTagRecord(const QByteArray& tagText);

// The 128-byte block: "TAG", each text cut or space-padded to its width,
// then the genre number of genreName (0 when the name is not in the table).
QByteArray BuildTagBlock(const QString& title, const QString& artist, const QString& album,
                         const QString& year, const QString& comment, const QString& genreName);

// Writes a block at (file length - bytesFromEnd): 128 overwrites the tag that
// is there (refused when the file does not end with one), 0 appends one;
// other distances are refused. Never shortens the file, leaves files of 128
// bytes or less alone, and leaves the file as it was when the write fails.
bool WriteTagBlock(const QString& path, qint64 bytesFromEnd, const QByteArray& block);

} // namespace sonolux
