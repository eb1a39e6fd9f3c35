#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace sonolux::test {

// How one run of a writer in its child process ended.
enum class RunEnd
{
    Wrote,   // the writer returned true
    Refused, // the writer returned false
    Killed,  // the child died before the writer returned
};

// Looks at the files after a run: empty when they are as they may be after
// that end, else what is wrong with them.
using RunCheck = std::function<QString(RunEnd)>;

// Runs a writer of the user's files again and again in a forked child and
// interrupts it in every way a real process can be interrupted: killed at
// each of its system calls in turn, killed at random moments, and cut off by
// a file-size limit at many sizes. After every run the check looks at the
// files, so a writer passes only when each interruption leaves them whole.
//
// The check must hold wherever the interruption lands; which runs land
// mid-write varies with the machine's load, and no assertion may depend on it.
class KillTest
{
public:
    // `prepare` puts the files back in their starting state (in this process,
    // before each run), temporary files a killed run left included: every
    // child starts from this process's random state, so each would pick the
    // same temporary names and find them taken (RemoveTemporaryFilesOf).
    // `writer` runs in the child: it may only touch files, since the child
    // is killed or leaves through _exit; its result tells whether it claims
    // to have written.
    KillTest(std::function<void()> prepare, std::function<bool()> writer, RunCheck check);

    // Whether this system lets a process trace its child (ptrace); without
    // it killAtEverySystemCall() runs nothing.
    static bool canTraceSystemCalls();

    // Counts the writer's system calls in one undisturbed run, then runs it
    // once more for each of them, killed as it enters that call (every point
    // between two calls is reached). The failures, one line each.
    QStringList killAtEverySystemCall(int maxCalls = 4000);
    // Runs it `runs` times, killed after a delay drawn from `seed` between
    // nothing and a little more than an undisturbed run takes.
    QStringList killAtRandomMoments(int runs, quint32 seed);
    // Runs it once under each limit on the size of any file it writes
    // (SIGXFSZ ignored, so the write fails with EFBIG as on a full disk).
    QStringList limitFileSize(const QList<qint64>& limits);

    // Runs so far, and how many of them the kill ended before the writer returned.
    int runs() const { return runs_; }
    int killedMidway() const { return killedMidway_; }

private:
    QStringList finish(const QString& run, RunEnd end);

    std::function<void()> prepare_;
    std::function<bool()> writer_;
    RunCheck check_;
    int runs_ = 0;
    int killedMidway_ = 0;
};

// The file holds exactly `before` or exactly `after`: `after` when the writer
// said it wrote, `before` when it refused, either when it was killed.
// `settle`, when given, runs first (what the program does at its next start,
// such as rolling back a half-done write).
RunCheck OldOrNew(const QString& path, const QByteArray& before, const QByteArray& after,
                  std::function<void()> settle = {});

// Removes what an interrupted atomic save of `path` leaves beside it: the
// files named after it with a suffix ("name.XXXXXX").
void RemoveTemporaryFilesOf(const QString& path);

// The file still begins with `audio`, byte for byte; empty when it does.
QString AudioUntouched(const QString& path, const QByteArray& audio);

// Limits for limitFileSize(): every size from `from` to `to` when they are
// at most `count` apart, else `count` sizes spread over the range, both ends included.
QList<qint64> SizeLimits(qint64 from, qint64 to, int count = 200);

} // namespace sonolux::test
