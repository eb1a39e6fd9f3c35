/*
 * Reads, parses, builds and writes the 128-byte ID3v1 block. ReadTagBlock takes a file's last 128
 * bytes, and TagTextOfBlock turns them into the 125-byte tag text that ParseTagRecord splits into
 * fields. BuildTagBlock goes the other way from the editor's strings, and WriteTagBlock puts a
 * block over the old tag or after the audio.
 */
#include "tags/TagBlock.h"

#include "platform/TextCodec.h"
#include "tags/EndOfFileWriter.h"
#include "tags/GenreTable.h"
#include "tags/TagWriteJournal.h"

#include <QFile>

namespace sonolux {
namespace {

// 128 minus the three bytes of "TAG"; the field positions below count from the end of "TAG", not
// from the start of the block.
constexpr int kTagTextSize = 125;

// Field positions inside the tag text (0-based, width).
struct Field
{
    int start;
    int width;
};
constexpr Field kTitle{0, 30};
constexpr Field kArtist{30, 30};
constexpr Field kAlbum{60, 30};
constexpr Field kYear{90, 4};
constexpr Field kComment{94, 30};
// The last byte of the tag text, which is byte 127 of the block.
constexpr int kGenre = 124;

QString fieldText(const QByteArray& tagText, Field f)
{
    // Trimming drops the padding spaces and the spaces that stood in for NULs.
    return DecodeWindows1252(tagText.mid(f.start, f.width)).trimmed();
}

QByteArray padded(const QString& text, int width)
{
    // Windows-1252 gives one byte per character, so left(width) cuts to width characters; an album
    // "Abbey Road" becomes its 10 bytes plus 20 spaces.
    QByteArray bytes = EncodeWindows1252(text).left(width);
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

} // namespace

QByteArray ReadTagBlock(const QString& path, bool* fileError)
{
    if (fileError)
        *fileError = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (fileError)
            *fileError = true;
        return {};
    }
    const qint64 size = file.size();
    // A file of 128 bytes or less counts as untagged, not as an error: fileError stays false.
    if (size <= kTagBlockSize)
        return {};
    QByteArray block;
    if (file.seek(size - kTagBlockSize))
        block = file.read(kTagBlockSize);
    // A failed seek or a short read leaves block shorter than 128 and is reported as a file error.
    if (block.size() != kTagBlockSize) {
        if (fileError)
            *fileError = true;
        return {};
    }
    return TagTextOfBlock(block);
}

QByteArray TagTextOfBlock(const QByteArray& block)
{
    if (block.size() != kTagBlockSize || !block.startsWith("TAG"))
        return {};
    // Only the 124 text bytes get NUL turned into space; the genre byte is appended afterwards as
    // stored, so genre 0 is not turned into 32.
    QByteArray text = block.mid(3, kTagTextSize - 1);
    text.replace('\0', ' ');
    text += block.at(kTagBlockSize - 1);
    return text;
}

TagRecord ParseTagRecord(const QByteArray& tagText)
{
    TagRecord r;
    if (tagText.isEmpty())
        return r;
    // A text cut short reads as if padded with spaces, with genre 0.
    QByteArray text = tagText.left(kTagTextSize);
    if (text.size() < kTagTextSize) {
        // Example: a 40-byte text is filled with spaces to 124 bytes, and a NUL is added as byte
        // 125 so that the genre reads as 0.
        text = text.leftJustified(kTagTextSize - 1, ' ');
        text.append('\0');
    }
    r.Title = fieldText(text, kTitle);
    r.Artist = fieldText(text, kArtist);
    r.Album = fieldText(text, kAlbum);
    bool ok = false;
    // Read as Latin-1 digits; a year such as "19xx" or four spaces fails toInt and becomes 0.
    const int year = QString::fromLatin1(text.mid(kYear.start, kYear.width)).trimmed().toInt(&ok);
    r.Year = ok ? year : 0;
    r.Comment = fieldText(text, kComment);
    // Going through unsigned char keeps bytes 128 to 255 positive instead of negative.
    r.GenreNumber = static_cast<qint16>(static_cast<unsigned char>(text.at(kGenre)));
    r.GenreName = GenreNameOf(r.GenreNumber);
    return r;
}

QByteArray BuildTagBlock(const QString& title, const QString& artist, const QString& album,
                         const QString& year, const QString& comment, const QString& genreName)
{
    // 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, since padded() gives each field exactly its
    // width.
    QByteArray block("TAG");
    block += padded(title, kTitle.width);
    block += padded(artist, kArtist.width);
    block += padded(album, kAlbum.width);
    block += padded(year, kYear.width);
    block += padded(comment, kComment.width);
    block += static_cast<char>(GenreNumberOf(genreName));
    return block;
}

bool WriteTagBlock(const QString& path, qint64 bytesFromEnd, const QByteArray& block)
{
    // Only two distances are allowed: 128 (over the old tag) or 0 (append).
    if (block.size() != kTagBlockSize || (bytesFromEnd != 0 && bytesFromEnd != kTagBlockSize))
        return false;
    // Interrupted earlier writes are put back first, so the tail read below is the file's real
    // end.
    UndoUnfinishedTagWrites();
    EndOfFileWriter file(path);
    const QByteArray tail = file.tail(kTagBlockSize);
    if (!file.status().ok())
        return false;
    // Over a tag only: anything else at the end may be audio.
    if (bytesFromEnd == kTagBlockSize && !tail.startsWith("TAG"))
        return false;
    // The tail read above goes to replaceEnd, so the write is refused if the end changed after the
    // check.
    return file.replaceEnd(tail, bytesFromEnd, block).ok();
}

} // namespace sonolux
