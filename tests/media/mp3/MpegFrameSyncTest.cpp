// Where MPEG audio begins in a file's bytes, for short files above all:
// their few frames must be found in front of the tags other programs write
// behind the audio, and before a last frame that does not match the rest.
#include "media/mp3/MpegFrameSync.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

// Frames of MPEG 1 layer III at 128 kbit/s with empty audio data: 417 bytes
// at 44100 Hz, 384 at 48000 Hz.
QByteArray Frames(int count, int rate = 44100)
{
    const char rateBits = rate == 48000 ? 0x94 : 0x90;
    const int size = rate == 48000 ? 384 : 417;
    QByteArray frame(size, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = rateBits;
    frame[3] = 0x00;
    return frame.repeated(count);
}

QByteArray Id3v1()
{
    QByteArray tag("TAG");
    tag += QByteArray("Title").leftJustified(30, '\0');
    tag += QByteArray(125 - 30, '\0');
    return tag;
}

// An APE tag of one item, with or without its header (version 1 has none).
QByteArray Ape(bool withHeader)
{
    QByteArray item;
    item += QByteArray(8, '\0');
    qToLittleEndian<quint32>(5, item.data());
    item += "Title";
    item += '\0';
    item += "Hello";
    auto block = [&](bool isHeader) {
        QByteArray b("APETAGEX");
        b += QByteArray(24, '\0');
        qToLittleEndian<quint32>(withHeader ? 2000 : 1000, b.data() + 8);
        qToLittleEndian<quint32>(quint32(item.size() + 32), b.data() + 12);
        qToLittleEndian<quint32>(1, b.data() + 16);
        const quint32 flags = (withHeader ? 0x80000000u : 0u) | (isHeader ? 0x20000000u : 0u);
        qToLittleEndian<quint32>(flags, b.data() + 20);
        return b;
    };
    return (withHeader ? block(true) : QByteArray()) + item + block(false);
}

QByteArray Lyrics3v1()
{
    return QByteArray("LYRICSBEGIN") + "[00:01]la la\r\n" + "LYRICSEND";
}

QByteArray Lyrics3v2()
{
    const QByteArray fields = QByteArray("LYRICSBEGIN") + "IND00002" + "10" + "LYR00005" + "la la";
    return fields + QByteArray::number(fields.size()).rightJustified(6, '0') + "LYRICS200";
}

QByteArray Id3v2(int bodySize)
{
    QByteArray tag("ID3\x03\x00\x00", 6);
    tag += char((bodySize >> 21) & 0x7F);
    tag += char((bodySize >> 14) & 0x7F);
    tag += char((bodySize >> 7) & 0x7F);
    tag += char(bodySize & 0x7F);
    return tag + QByteArray(bodySize, '\0');
}

TEST(MpegFrameSync, ShortFilesAreFoundBeforeTheTagsAndOddFramesAtTheirEnd)
{
    const QByteArray lastCutShort = Frames(3).chopped(100);
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool wholeFile;
        qint64 start; // -1: no MPEG audio
    } cases[] = {
        {"four frames", Frames(4), false, 0},
        {"two frames", Frames(2), true, 0},
        {"two frames and ID3v1", Frames(2) + Id3v1(), true, 0},
        {"three frames, APE and ID3v1", Frames(3) + Ape(true) + Id3v1(), true, 0},
        {"three frames and APE", Frames(3) + Ape(true), true, 0},
        {"three frames and APE without header", Frames(3) + Ape(false) + Id3v1(), true, 0},
        {"three frames, Lyrics3 and ID3v1", Frames(3) + Lyrics3v1() + Id3v1(), true, 0},
        {"three frames, Lyrics3 v2 and ID3v1", Frames(3) + Lyrics3v2() + Id3v1(), true, 0},
        {"three frames, APE, Lyrics3 v2, ID3v1", Frames(3) + Ape(true) + Lyrics3v2() + Id3v1(),
         true, 0},
        {"three frames and one of another rate", Frames(3) + Frames(1, 48000) + Id3v1(), true, 0},
        {"three frames, the last cut short", lastCutShort + Id3v1(), true, 0},
        {"after an ID3v2 tag", Id3v2(300) + Frames(3) + Ape(true) + Id3v1(), true, 310},
        // Not whole files: what follows is not known.
        {"three frames and APE, head only", Frames(3) + Ape(true), false, -1},
        {"one frame and ID3v1", Frames(1) + Id3v1(), true, -1},
        {"two frames, the last cut short", Frames(2).chopped(100), true, -1},
        {"three frames and stray bytes", Frames(3) + QByteArray(500, 'x'), true, -1},
        // Two runs: the one that reaches the end is the stream.
        {"two frames and two of another rate", Frames(2) + Frames(2, 48000), true, 2 * 417},
        {"an APE tag alone", Ape(true) + Id3v1(), true, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindMpegAudioStart(c.bytes, c.wholeFile), c.start) << c.what;
    }
}

} // namespace
} // namespace sonolux
