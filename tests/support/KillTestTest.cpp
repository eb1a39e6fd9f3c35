/*
 * Checks that the kill-test harness tells a writer that leaves a file whole from one that does
 * not, and that it tells its checker how each writer run ended. A KillTest takes three callables:
 * one that sets the file back to its starting state, the writer, and a checker of the outcome.
 * Each probing method returns a list of failure messages, and the tests add these lists together.
 */
#include "tests/support/KillTest.h"

#include "platform/SafeSaveFile.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace sonolux::test {
namespace {

// kNew (25 × 400 = 10000 bytes) is longer than kOld (13 × 300 = 3900 bytes), so a file cut off
// partway through writing matches neither of them.
const QByteArray kOld = QByteArray("old contents\n").repeated(300);
const QByteArray kNew = QByteArray("the new, longer contents\n").repeated(400);

// Rewrites the file in place in two steps, as a careless save does.
bool truncateThenWrite(const QString& path)
{
    // O_TRUNC empties the file before any new byte lands, so from here until the last write the
    // file holds neither version.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    // Ten writes of 1000 bytes each for the 10000 new bytes; the loop stops at the first short or
    // failed write.
    for (qsizetype at = 0; ok && at < kNew.size(); at += 1000) {
        const qsizetype n = std::min<qsizetype>(1000, kNew.size() - at);
        ok = ::write(fd, kNew.constData() + at, n) == n;
    }
    ::close(fd);
    return ok;
}

struct Writer
{
    const char* what;
    std::function<bool(const QString&)> write;
    // The outcome the test expects: true means the probes must find no failure, false means they
    // must find at least one.
    bool keepsFilesWhole;
};

TEST(KillTest, TellsAWholeSaveFromACarelessOne)
{
    const Writer writers[] = {
        {"atomic replacement", [](const QString& p) { return WriteFileAtomically(p, kNew); }, true},
        {"truncate, then write", truncateThenWrite, false},
    };
    for (const Writer& w : writers) {
        FixtureFolder dir;
        const QString path = dir.file(QStringLiteral("saved.txt"));
        KillTest test(
            [&] {
                // Leftovers from a run that was cut short are removed first, so they cannot affect
                // the next run.
                RemoveTemporaryFilesOf(path);
                dir.write(QStringLiteral("saved.txt"), kOld);
            },
            [&] { return w.write(path); }, OldOrNew(path, kOld, kNew));
        QStringList failures = test.killAtRandomMoments(40, 7);
        failures += test.limitFileSize(SizeLimits(0, kNew.size() + 10, 60));
        // Probing at every system call is skipped where the machine cannot trace them; the other
        // two probes still run.
        if (KillTest::canTraceSystemCalls())
            failures += test.killAtEverySystemCall();
        if (w.keepsFilesWhole)
            EXPECT_TRUE(failures.isEmpty()) << w.what << ":\n"
                                            << failures.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_FALSE(failures.isEmpty()) << w.what;
    }
}

TEST(KillTest, ReportsHowTheWriterEnded)
{
    FixtureFolder dir;
    const QString path = dir.write(QStringLiteral("f"), kOld);
    std::vector<RunEnd> ends;
    // Keeps each RunEnd and returns an empty string, so the checker itself adds no failure and
    // only the harness's own verdict shows.
    auto record = [&](RunEnd e) {
        ends.push_back(e);
        return QString();
    };
    KillTest yes([] {}, [] { return true; }, record);
    EXPECT_TRUE(yes.limitFileSize({0}).isEmpty());
    KillTest no([] {}, [] { return false; }, record);
    EXPECT_TRUE(no.limitFileSize({0}).isEmpty());
    // One entry per run: the writer that returned true ended as Wrote, and the one that returned
    // false ended as Refused.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], RunEnd::Wrote);
    EXPECT_EQ(ends[1], RunEnd::Refused);

    // A writer that throws is counted as a failure, even though the checker reports nothing.
    KillTest throws([] {}, []() -> bool { throw 1; }, record);
    EXPECT_FALSE(throws.limitFileSize({0}).isEmpty());
}

} // namespace
} // namespace sonolux::test
