/*
 * Tests that WaveFileWriter writes a PCM WAVE header whose fields match the rate, channels and bit
 * depth it was opened with, followed by the converted samples. It also checks that open refuses
 * unsupported formats and unwritable paths, and that a close failing on a full disk leaves the
 * file's earlier contents in place. Each test writes into its own FixtureFolder.
 */
#include "media/output/WaveFileWriter.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WriteFailure.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <vector>

using namespace sonolux;

TEST(WaveFileWriter, WritesAValidHeaderAndSamplesForEachFormat)
{
    struct Case
    {
        int rate, channels, bits;
    };
    // Both bit depths, each in mono and stereo, at four different rates.
    const Case cases[] = {{44100, 2, 16}, {22050, 1, 16}, {11025, 2, 8}, {8000, 1, 8}};
    test::FixtureFolder folder;
    for (const auto& c : cases) {
        const QString path = folder.file(QStringLiteral("out.wav"));
        WaveFileWriter writer;
        QString error;
        ASSERT_TRUE(writer.open(path, c.rate, c.channels, c.bits, &error)) << error.toStdString();
        std::vector<float> samples;
        // There are 100 × channels samples, so 100 frames. The first sample is always -1.0, which
        // the last checks read back at byte 44.
        for (int i = 0; i < 100 * c.channels; ++i)
            samples.push_back(i % 2 ? 0.5f : -1.0f);
        ASSERT_TRUE(writer.write(samples.data(), 100));
        ASSERT_TRUE(writer.close());

        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Bytes per frame. For stereo 16 bit it is 2 × 16 / 8 = 4, so 100 frames make 400 data
        // bytes and a 444-byte file.
        const int blockAlign = c.channels * c.bits / 8;
        ASSERT_EQ(bytes.size(), 44 + 100 * blockAlign);
        const char* d = bytes.constData();
        EXPECT_EQ(QByteArray(d, 4), "RIFF");
        // The RIFF size counts everything after its own eight bytes: "RIFF" and the size field.
        EXPECT_EQ(qFromLittleEndian<quint32>(d + 4), quint32(bytes.size() - 8));
        EXPECT_EQ(QByteArray(d + 8, 8), "WAVEfmt ");
        // Format tag 1 is integer PCM.
        EXPECT_EQ(qFromLittleEndian<quint16>(d + 20), 1);
        EXPECT_EQ(qFromLittleEndian<quint16>(d + 22), c.channels);
        EXPECT_EQ(qFromLittleEndian<quint32>(d + 24), quint32(c.rate));
        // The byte rate is the rate times blockAlign, for example 44100 × 4 = 176400.
        EXPECT_EQ(qFromLittleEndian<quint32>(d + 28), quint32(c.rate * blockAlign));
        EXPECT_EQ(qFromLittleEndian<quint16>(d + 32), blockAlign);
        EXPECT_EQ(qFromLittleEndian<quint16>(d + 34), c.bits);
        EXPECT_EQ(QByteArray(d + 36, 4), "data");
        EXPECT_EQ(qFromLittleEndian<quint32>(d + 40), quint32(100 * blockAlign));
        if (c.bits == 16) {
            // Full scale maps to ±32767, so -1.0 gives -32767 rather than -32768.
            EXPECT_EQ(qFromLittleEndian<qint16>(d + 44), -32767);
        } else {
            EXPECT_EQ(quint8(d[44]), 1); // -1.0 → 128 - 127
        }
    }
}

TEST(WaveFileWriter, RefusesUnsupportedFormatsAndUnwritablePaths)
{
    test::FixtureFolder folder;
    WaveFileWriter writer;
    QString error;
    // Both 24 bits and three channels are refused. Only the last call's error text is checked.
    EXPECT_FALSE(writer.open(folder.file("a.wav"), 44100, 2, 24, &error));
    EXPECT_FALSE(writer.open(folder.file("a.wav"), 44100, 3, 16, &error));
    EXPECT_FALSE(writer.open(folder.file("no/such/dir/a.wav"), 44100, 2, 16, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WaveFileWriter, AFullDiskLeavesTheEarlierRecordingInPlace)
{
    test::FixtureFolder folder;
    const QString path = folder.write(QStringLiteral("take.wav"), "earlier recording");
    // Small enough to sit in Qt's buffer until the file is closed.
    std::vector<float> tone(2 * 30, 0.25f);
    WaveFileWriter writer;
    QString error;
    ASSERT_TRUE(writer.open(path, 44100, 2, 16, &error));
    bool closed = true;
    {
        // While `full` is in scope, writes beyond 100 bytes fail. The 44-byte header plus 30 × 4
        // data bytes is 164, so the failure shows when close flushes the buffer.
        test::WritesFailBeyond full(100);
        writer.write(tone.data(), 30);
        closed = writer.close();
    }
    EXPECT_FALSE(closed);
    EXPECT_FALSE(writer.errorText().isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The earlier bytes are still there, so the failed recording did not replace the existing
    // file.
    EXPECT_EQ(kept.readAll(), QByteArray("earlier recording"));
}
