/*
 * Tests the encoding layer of the editor. decodeWindows1252 and encodeWindows1252 map each of the
 * 256 bytes to a character and back. encodeWindows1252 returns no value for a character outside
 * the code page. decodePlaylistBytes reads UTF-8 when the bytes are valid and Windows-1252
 * otherwise, and records the encoding and byte order mark, so that encodePlaylistText can write
 * the text back in the form it was read.
 */
#include "slxedit/PlaylistEncoding.h"
#include "slxedit/Windows1252.h"

#include <gtest/gtest.h>

namespace sonolux::slxedit {
namespace {

TEST(SlxeditWindows1252, EveryByteSurvivesDecodingAndEncoding)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = decodeWindows1252(all);
    // Exactly one character per byte.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0xE9), QChar(0x00E9)); // é
    EXPECT_EQ(text.at(0x80), QChar(0x20AC)); // €
    EXPECT_EQ(text.at(0x9C), QChar(0x0153)); // œ
    EXPECT_EQ(text.at(0x81), QChar(0x0081)); // undefined in the code page
    // The full round trip works only because undefined bytes map to the code point of the same
    // value.
    EXPECT_EQ(encodeWindows1252(text), all);
}

TEST(SlxeditWindows1252, RefusesCharactersOutsideTheCodePage)
{
    // An empty optional signals a character with no byte in the code page.
    EXPECT_FALSE(encodeWindows1252(QStringLiteral("a\u0101b")).has_value()); // ā
    EXPECT_FALSE(encodeWindows1252(QStringLiteral("\u266B")).has_value());
    EXPECT_EQ(encodeWindows1252(QStringLiteral("\u0152uvre \u20AC")), QByteArray("\x8Cuvre \x80"));
}

TEST(SlxeditPlaylistEncoding, ReadsUtf8WhenValidElseWindows1252)
{
    const QByteArray utf8 = QStringLiteral("/home/u/été.mp3\r\n").toUtf8();
    const DecodedPlaylist fromUtf8 = decodePlaylistBytes(utf8);
    EXPECT_EQ(fromUtf8.encoding, PlaylistEncoding::Utf8);
    EXPECT_EQ(fromUtf8.text, QStringLiteral("/home/u/été.mp3\r\n"));

    const QByteArray ansi("d:\\musique\\\xE9t\xE9.mp3\r\n");
    const DecodedPlaylist fromAnsi = decodePlaylistBytes(ansi);
    EXPECT_EQ(fromAnsi.encoding, PlaylistEncoding::Windows1252);
    EXPECT_EQ(fromAnsi.text, QStringLiteral("d:\\musique\\été.mp3\r\n"));

    // A UTF-8 sequence cut at the end of the file is not UTF-8.
    EXPECT_EQ(decodePlaylistBytes(QByteArray("a\xC3")).encoding, PlaylistEncoding::Windows1252);
    // Empty input counts as valid UTF-8.
    EXPECT_EQ(decodePlaylistBytes(QByteArray()).encoding, PlaylistEncoding::Utf8);
}

TEST(SlxeditPlaylistEncoding, WritesTextBackInTheFormItWasRead)
{
    // A Windows-1252 file, a UTF-8 file with a leading byte order mark and a plain ASCII file must
    // each come back unchanged.
    for (const QByteArray& bytes :
         {QByteArray("d:\\\xE9t\xE9\x81\x8D\xA0.mp3\r\n"),
          QByteArray("\xEF\xBB\xBF/a/\xC3\xA9.mp3\r\n"), QByteArray("plain.mp3\r\n")}) {
        const DecodedPlaylist decoded = decodePlaylistBytes(bytes);
        EXPECT_EQ(encodePlaylistText(decoded.text, decoded.encoding, decoded.byteOrderMark), bytes)
            << bytes.toHex().data();
    }
}

TEST(SlxeditPlaylistEncoding, WindowsTextWithACharacterOutsideTheCodePageIsWrittenAsUtf8)
{
    const QString text = QStringLiteral("d:\\été.mp3\r\nd:\\\u0101.mp3\r\n");
    // One character outside the code page makes the whole text UTF-8, not only that line.
    EXPECT_EQ(encodePlaylistText(text, PlaylistEncoding::Windows1252), text.toUtf8());
}

} // namespace
} // namespace sonolux::slxedit
