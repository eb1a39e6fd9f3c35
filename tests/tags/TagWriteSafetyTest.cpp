// The tag editor's writes are made in place at the end of the user's audio
// files: whatever happens to the file or to the program meanwhile, the audio
// is never touched and the file ends up with its old blocks or its new ones.
#include "tags/EndOfFileWriter.h"
#include "tags/Lyrics3Block.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"
#include "tags/TagWriteJournal.h"

#include "tests/support/KillTest.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/tags/TaggedFileParts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace sonolux {
namespace {

using test::AudioBody;
using test::FixtureFolder;
using test::Lyrics3Block;
using test::RawTag;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kAudio = test::Id3v2Header("Front") + AudioBody(20000);
const QByteArray kOldTag = RawTag("Old", "Someone", "", "", "", 1);
const QByteArray kNewTag = RawTag("New", "Someone else", "LP", "2024", "", 8);

// A block counts as lyrics only when a tag follows it: the 128 bytes after
// "LYRICSEND" may be audio that only looks like the end of a block.
TEST(TagWriteSafety, ABlockWithoutATagAfterItIsNotLyrics)
{
    const QByteArray notATag = AudioBody(128);
    const QByteArray before = kAudio + Lyrics3Block("Looks like lyrics") + notATag;
    FixtureFolder dir;
    const QString path = dir.write(QStringLiteral("a.mp3"), before);
    EXPECT_EQ(FindLyricsBlock(path), std::nullopt);
    EXPECT_TRUE(ReadLyricsBlock(path).isEmpty());

    // An Apply with an empty box appends a tag and keeps every byte.
    ASSERT_TRUE(ApplyTagEdit(path, kNewTag, QString()));
    EXPECT_TRUE(contents(path) == before + kNewTag);
}

// The plan of a write was made on the file as it was; another program
// changed it since. The write must not land where the plan said.
TEST(TagWriteSafety, AWriteRefusesAFileWhoseEndChangedSinceItWasPlanned)
{
    const QByteArray lyricsFile = kAudio + Lyrics3Block(QByteArray(5000, 'w')) + kOldTag;
    struct Case
    {
        const char* what;
        QByteArray before;
        QByteArray changedTo;
    };
    const Case cases[] = {
        {"lyrics stripped by another program", lyricsFile, kAudio + kOldTag},
        {"tag stripped", kAudio + kOldTag, kAudio},
        {"audio appended", kAudio + kOldTag, kAudio + kOldTag + AudioBody(3000)},
        {"shorter lyrics written by another program", lyricsFile,
         kAudio + Lyrics3Block("short") + kOldTag},
    };
    FixtureFolder dir;
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("changed.mp3"), c.before);
        // What a caller planned on one open of the file...
        const TagWritePlan plan = PlanTagWrite(path, true);
        dir.write(QStringLiteral("changed.mp3"), c.changedTo);
        // ...written on another.
        EXPECT_FALSE(
            WriteLyricsAndTag(path, QStringLiteral("new words"), plan.bytesFromEnd, kNewTag))
            << c.what;
        EXPECT_TRUE(contents(path) == c.changedTo) << c.what;

        // Planned and written on one open file: refused when the end moved in
        // between, whether the file was rewritten or replaced.
        dir.write(QStringLiteral("changed.mp3"), c.before);
        EndOfFileWriter writer(path);
        const QByteArray tail = writer.tail(kLyricsTail);
        const TagWritePlan onTail = PlanTagWrite(tail, true);
        dir.write(QStringLiteral("changed.mp3"), c.changedTo);
        const TagWriteResult r = writer.replaceEnd(
            tail, onTail.bytesFromEnd,
            LyricsRegion(QStringLiteral("new words"), onTail.bytesFromEnd, kNewTag));
        EXPECT_EQ(r.error, TagWriteError::Changed) << c.what;
        EXPECT_TRUE(contents(path) == c.changedTo) << c.what;
    }

    const QString path = dir.write(QStringLiteral("replaced.mp3"), kAudio + kOldTag);
    EndOfFileWriter writer(path);
    const QByteArray tail = writer.tail(kLyricsTail);
    const QString other = dir.write(QStringLiteral("other.mp3"), kAudio + kOldTag);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
              0);
    EXPECT_EQ(writer.replaceEnd(tail, 128, kNewTag).error, TagWriteError::Replaced);
    EXPECT_TRUE(contents(path) == kAudio + kOldTag);
}

// In place, through a link: the real file gets the tag, the link stays a link.
TEST(TagWriteSafety, ALinkedFileIsWrittenInPlace)
{
    FixtureFolder dir;
    const QString real = dir.write(QStringLiteral("real.mp3"), kAudio + kOldTag);
    const QString link = dir.file(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(ApplyTagEdit(link, kNewTag, QStringLiteral("Words")));
    EXPECT_TRUE(contents(real) == kAudio + Lyrics3Block("Words") + kNewTag);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(TagWriteSafety, FailuresSayWhy)
{
    FixtureFolder dir;
    const QString readOnly = dir.write(QStringLiteral("ro.mp3"), kAudio + kOldTag);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    const QString tiny = dir.write(QStringLiteral("tiny.mp3"), kOldTag);
    QDir(dir.path()).mkdir(QStringLiteral("folder.mp3"));
    struct Case
    {
        QString path;
        TagWriteError error;
    };
    const Case cases[] = {
        {readOnly, TagWriteError::ReadOnly},
        {tiny, TagWriteError::TooShort},
        {dir.file(QStringLiteral("missing.mp3")), TagWriteError::CannotOpen},
        {dir.file(QStringLiteral("folder.mp3")), TagWriteError::NotAFile},
    };
    for (const Case& c : cases) {
        const TagWriteResult r = ApplyTagEdit(c.path, kNewTag, QStringLiteral("x"));
        EXPECT_EQ(r.error, c.error) << c.path.toStdString();
        EXPECT_FALSE(DescribeTagWriteFailure(r, c.path, false).isEmpty());
    }
    EXPECT_TRUE(contents(readOnly) == kAudio + kOldTag);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.mp3"))));
}

// A write the program did not live to finish is undone at the next start;
// one that finished, or a file someone else changed since, is left alone.
TEST(TagWriteSafety, AnUnfinishedWriteIsUndoneAtTheNextStart)
{
    const QByteArray before = kAudio + Lyrics3Block("old") + kOldTag;
    const QByteArray region = Lyrics3Block(QByteArray(3000, 'n')) + kNewTag;
    const qint64 offset = kAudio.size();
    const QByteArray after = kAudio + region;
    struct Case
    {
        const char* what;
        QByteArray left;     // the file as the program left it
        QByteArray expected; // after the next start
    };
    const Case cases[] = {
        {"killed before writing", before, before},
        {"grown, nothing written yet", before + QByteArray(after.size() - before.size(), '\0'),
         before},
        {"half written", after.left(offset + 2000) + before.mid(offset + 2000), before},
        {"half written and grown", after.left(after.size() - 100), before},
        {"finished", after, after},
        {"changed by someone else since", kAudio + "someone else's bytes" + kOldTag,
         kAudio + "someone else's bytes" + kOldTag},
    };
    FixtureFolder dir;
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("u.mp3"), before);
        EndOfFileWriter probe(path);
        ASSERT_TRUE(probe.status().ok());
        TagWriteRecord record;
        record.path = path;
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        record.device = st.st_dev;
        record.inode = st.st_ino;
        record.oldSize = before.size();
        record.offset = offset;
        record.before = before.mid(offset);
        record.after = region;
        ASSERT_FALSE(KeepTagWriteRecord(record).isEmpty());
        dir.write(QStringLiteral("u.mp3"), c.left);
        UndoUnfinishedTagWrites();
        EXPECT_TRUE(contents(path) == c.expected) << c.what;
        EXPECT_TRUE(QDir(TagWriteJournalFolder()).isEmpty()) << c.what;
    }
}

// Every writer of the tag editor, killed at each of its system calls and at
// random moments, and cut short by a file-size limit at many sizes: after
// the next start the file holds its old bytes or its new ones, never
// anything else, and the audio is never touched.
struct InterruptedWrite
{
    const char* what;
    QByteArray before;
    QString lyrics;
    QByteArray after;
};

void PrintTo(const InterruptedWrite& w, std::ostream* out)
{
    *out << w.what;
}

class TagWriteInterrupted : public testing::TestWithParam<InterruptedWrite>
{
};

TEST_P(TagWriteInterrupted, TheFileIsOldOrNew)
{
    const InterruptedWrite& c = GetParam();
    FixtureFolder dir;
    const QString path = dir.file(QStringLiteral("song.mp3"));
    auto prepare = [&] {
        QDir(TagWriteJournalFolder()).removeRecursively();
        dir.write(QStringLiteral("song.mp3"), c.before);
    };
    const test::RunCheck oldOrNew =
        test::OldOrNew(path, c.before, c.after, UndoUnfinishedTagWrites);
    auto check = [&](test::RunEnd end) {
        const QString wrong = oldOrNew(end);
        return wrong.isEmpty() ? test::AudioUntouched(path, kAudio) : wrong;
    };
    test::KillTest kill(
        prepare, [&] { return ApplyTagEdit(path, kNewTag, c.lyrics).ok(); }, check);
    QStringList failures = kill.killAtEverySystemCall();
    failures += kill.killAtRandomMoments(40, 2024);
    // Small limits stop the recovery copy; the others the file's own growth.
    QList<qint64> limits = test::SizeLimits(0, 12000, 25);
    limits += test::SizeLimits(c.before.size() - 10, c.after.size() + 10, 40);
    failures += kill.limitFileSize(limits);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

const QByteArray kLongLyrics = QByteArray("A line of the song\r\n").repeated(250);

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, TagWriteInterrupted,
    testing::Values(
        InterruptedWrite{"TagAppended", kAudio, QString(), kAudio + kNewTag},
        InterruptedWrite{"TagReplaced", kAudio + kOldTag, QString(), kAudio + kNewTag},
        InterruptedWrite{"LyricsAddedToATaggedFile", kAudio + kOldTag,
                         QString::fromLatin1(kLongLyrics),
                         kAudio + Lyrics3Block(kLongLyrics) + kNewTag},
        InterruptedWrite{"LyricsGrow", kAudio + Lyrics3Block("short") + kOldTag,
                         QString::fromLatin1(kLongLyrics),
                         kAudio + Lyrics3Block(kLongLyrics) + kNewTag},
        InterruptedWrite{
            "LyricsShrink", kAudio + Lyrics3Block(kLongLyrics) + kOldTag, QStringLiteral("short"),
            kAudio + Lyrics3Block("short" + QByteArray(kLongLyrics.size() - 5, ' ')) + kNewTag}),
    [](const testing::TestParamInfo<InterruptedWrite>& info) {
        return std::string(info.param.what);
    });

} // namespace
} // namespace sonolux
