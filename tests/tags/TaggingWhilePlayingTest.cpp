// A track that is playing can be tagged: the write goes in place at the end
// of the file, and the decoder that holds the file open plays on.
#include "media/mp3/Mp3Library.h"
#include "media/output/OutputStage.h"
#include "tags/Lyrics3Block.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"

#include "tests/support/TestOutput.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/Mp3Fixture.h"

#include <gtest/gtest.h>

namespace sonolux {
namespace {

qint64 samplesOf(const QString& positionText)
{
    return positionText.section(QLatin1Char(','), 1, 1).toLongLong();
}

TEST(TaggingWhilePlaying, TagAndLyricsWrittenUnderThePlayer)
{
    if (!test::MpegEncodersAvailable())
        GTEST_SKIP() << "lame missing";
    test::FixtureFolder dir;
    test::MpegTone mpeg;
    mpeg.tone.seconds = 2.0;
    QString error;
    const QString path = test::WriteMpeg(dir.path(), QStringLiteral("playing.mp3"), mpeg, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();

    OutputStage stage(test::RealTimeNullSink());
    Mp3Library lib(stage);
    ASSERT_EQ(lib.openmp3(path), 1);
    QString info;
    lib.infomp3(info);
    const qint64 total = info.section(QLatin1Char(','), 5, 5).toLongLong();
    qint32 stream = 0;
    ASSERT_EQ(lib.playmp3(stream), 1);
    QString position;
    ASSERT_TRUE(test::WaitUntil([&] {
        lib.positionmp3(stream, position);
        return samplesOf(position) > 0;
    }));

    const QByteArray block =
        BuildTagBlock(QStringLiteral("Tagged live"), {}, {}, {}, {}, QStringLiteral("Pop"));
    ASSERT_TRUE(ApplyTagEdit(path, block, QStringLiteral("Words while it plays")));
    ASSERT_FALSE(lib.finished());

    // It plays on to its end, no further than before.
    ASSERT_TRUE(test::WaitUntil([&] { return lib.finished(); }));
    lib.positionmp3(stream, position);
    EXPECT_EQ(samplesOf(position), total);
    lib.closemp3(stream);

    EXPECT_EQ(ParseTagRecord(ReadTagBlock(path)).Title, QStringLiteral("Tagged live"));
    EXPECT_EQ(ReadLyricsBlock(path), QStringLiteral("Words while it plays"));
    // Opened again, the stream is the same length: the blocks are not audio.
    ASSERT_EQ(lib.openmp3(path), 1);
    lib.infomp3(info);
    EXPECT_EQ(info.section(QLatin1Char(','), 5, 5).toLongLong(), total);
    lib.closemp3(stream);
}

} // namespace
} // namespace sonolux
