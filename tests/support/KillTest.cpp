/*
 * Tests how a file writer survives interruption by running it in a forked child and ending that
 * child in one of three ways. A ptrace loop kills it as it enters a chosen system call, a timer
 * kills it after a random delay measured from a pipe signal, or a file-size limit makes its writes
 * fail. endingOf turns the child's wait status into a RunEnd or a problem text. finish counts the
 * run and hands that end to the caller's check. The three runners call prepare before each run and
 * return at most twenty failure lines.
 */
#include "tests/support/KillTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <optional>
#include <random>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sonolux::test {
namespace {

// Exit codes of the child.
constexpr int kWrote = 0;
// Distinct codes let the parent tell a refusal, an exception and a failed PTRACE_TRACEME apart;
// endingOf has no case for kCannotTrace, so it is reported as an unexpected exit code.
constexpr int kRefused = 1;
constexpr int kThrew = 2;
constexpr int kCannotTrace = 3;

// Keeps a long list of failures readable.
constexpr int kMostFailuresListed = 20;

[[noreturn]] void runWriter(const std::function<bool()>& writer)
{
    int code = kThrew;
    try {
        code = writer() ? kWrote : kRefused;
    } catch (...) {
        code = kThrew;
    }
    // No destructors, no atexit handlers: they belong to the parent.
    ::_exit(code);
}

int waitFor(pid_t pid)
{
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error yields -1, which endingOf
    // and tracedRun read as a child that cannot be waited for.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

struct Ending
{
    std::optional<RunEnd> end;
    QString problem; // set when the child ended in a way no writer may end
};

// Only an exit with kWrote or kRefused, or death by SIGKILL, is a legitimate end; any other exit
// code, signal or status becomes a problem text with no RunEnd.
Ending endingOf(int status)
{
    if (status == -1)
        return {std::nullopt, QStringLiteral("the child could not be waited for")};
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
        case kWrote:
            return {RunEnd::Wrote, {}};
        case kRefused:
            return {RunEnd::Refused, {}};
        case kThrew:
            return {std::nullopt, QStringLiteral("the writer threw")};
        default:
            return {std::nullopt,
                    QStringLiteral("the child exited with code %1").arg(WEXITSTATUS(status))};
        }
    }
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGKILL)
            return {RunEnd::Killed, {}};
        return {std::nullopt, QStringLiteral("the child died of signal %1").arg(WTERMSIG(status))};
    }
    return {std::nullopt, QStringLiteral("the child ended with status %1").arg(status)};
}

// One traced run, killed as it enters system call `killAt` (counted from 0);
// -1 lets it run to its end. `calls` receives the calls it entered.
int tracedRun(const std::function<bool()>& writer, int killAt, int* calls)
{
    *calls = 0;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    // The child asks to be traced and stops itself, so the parent can set its options before the
    // writer makes its first system call.
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(kCannotTrace);
        ::raise(SIGSTOP);
        runWriter(writer);
    }
    int status = waitFor(pid);
    if (status == -1 || !WIFSTOPPED(status))
        return status;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    // TRACESYSGOOD marks system-call stops as SIGTRAP|0x80 so they differ from real SIGTRAPs. Each
    // call stops twice, on entry and on exit, and inCall flips on every stop so only entries are
    // counted. With killAt 2 the kill comes at the third entry stop, after calls 0 and 1 have
    // completed.
    bool inCall = false;
    int deliver = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(intptr_t(deliver)));
        deliver = 0;
        status = waitFor(pid);
        if (status == -1 || !WIFSTOPPED(status))
            return status;
        const int sig = WSTOPSIG(status);
        if (sig != (SIGTRAP | 0x80)) {
            deliver = sig; // a signal of the writer's own, passed on
            continue;
        }
        if (!inCall) {
            if (*calls == killAt) {
                ::kill(pid, SIGKILL);
                return waitFor(pid);
            }
            ++*calls;
        }
        inCall = !inCall;
    }
}

} // namespace

KillTest::KillTest(std::function<void()> prepare, std::function<bool()> writer, RunCheck check)
    : prepare_(std::move(prepare)), writer_(std::move(writer)), check_(std::move(check))
{}

bool KillTest::canTraceSystemCalls()
{
    // The probe traces a trivial writer once per process; if ptrace is denied, the child exits
    // with kCannotTrace and the result is false.
    static const bool can = [] {
        int calls = 0;
        const int status = tracedRun([] { return true; }, -1, &calls);
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == kWrote;
    }();
    return can;
}

QStringList KillTest::finish(const QString& run, RunEnd end)
{
    ++runs_;
    if (end == RunEnd::Killed)
        ++killedMidway_;
    // An empty string from the check means the files are acceptable for this end; otherwise one
    // line names the run, how it ended and the check's complaint.
    const QString wrong = check_(end);
    if (wrong.isEmpty())
        return {};
    const char* how = end == RunEnd::Wrote     ? "the writer said it wrote"
                      : end == RunEnd::Refused ? "the writer refused"
                                               : "the writer was killed";
    return {run + QStringLiteral(" (") + QLatin1String(how) + QStringLiteral("): ") + wrong};
}

QStringList KillTest::killAtEverySystemCall(int maxCalls)
{
    if (!canTraceSystemCalls())
        return {};
    QStringList failures;
    prepare_();
    int total = 0;
    // The undisturbed run both checks a complete write and counts the system calls; if it ends
    // abnormally, no kill runs are tried.
    const Ending whole = endingOf(tracedRun(writer_, -1, &total));
    if (!whole.end)
        return {QStringLiteral("undisturbed run: ") + whole.problem};
    failures += finish(QStringLiteral("undisturbed run"), *whole.end);
    // maxCalls caps the work: with the default, a writer that makes 10000 calls has only its first
    // 4000 entries tried.
    total = std::min(total, maxCalls);
    for (int k = 0; k < total; ++k) {
        prepare_();
        int calls = 0;
        const Ending e = endingOf(tracedRun(writer_, k, &calls));
        const QString run =
            QStringLiteral("killed entering system call %1 of %2").arg(k).arg(total);
        if (!e.end)
            failures << run + QStringLiteral(": ") + e.problem;
        else
            failures += finish(run, *e.end);
    }
    return failures.mid(0, kMostFailuresListed);
}

QStringList KillTest::killAtRandomMoments(int runs, quint32 seed)
{
    using Clock = std::chrono::steady_clock;
    // One run: the child tells through the pipe that the writer starts; the
    // kill follows `delay` later (none: the run goes to its end).
    auto run = [this](std::optional<std::chrono::nanoseconds> delay, Clock::duration* took) {
        // The pipe's single byte marks the moment the child is about to run the writer, so the
        // delay is measured from there rather than from fork.
        int go[2];
        if (::pipe(go) != 0)
            return -1;
        const pid_t pid = ::fork();
        if (pid < 0)
            return -1;
        if (pid == 0) {
            ::close(go[0]);
            const char c = 'g';
            [[maybe_unused]] const ssize_t n = ::write(go[1], &c, 1);
            ::close(go[1]);
            runWriter(writer_);
        }
        ::close(go[1]);
        char c = 0;
        while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::close(go[0]);
        const Clock::time_point start = Clock::now();
        if (delay) {
            // 1.5 ms, that is 1500000 ns, splits into 0 s and 1500000 ns; clock_nanosleep returns
            // its error directly and writes the time left back into ts, so an interrupted sleep
            // resumes rather than restarting.
            timespec ts{static_cast<time_t>(delay->count() / 1000000000),
                        static_cast<long>(delay->count() % 1000000000)};
            while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
            }
            ::kill(pid, SIGKILL);
        }
        const int status = waitFor(pid);
        if (took)
            *took = Clock::now() - start;
        return status;
    };

    QStringList failures;
    // How long an undisturbed run takes, so the kills spread over all of it.
    Clock::duration longest{};
    for (int i = 0; i < 3; ++i) {
        prepare_();
        Clock::duration took{};
        const Ending e = endingOf(run(std::nullopt, &took));
        if (!e.end)
            return {QStringLiteral("undisturbed run: ") + e.problem};
        failures += finish(QStringLiteral("undisturbed run"), *e.end);
        longest = std::max(longest, took);
    }
    // Delays go up to 125% of the longest undisturbed run plus 50 µs: a 2 ms run gives delays up
    // to 2.55 ms, so some kills land after the writer has finished.
    const auto span = std::chrono::duration_cast<std::chrono::nanoseconds>(longest) * 5 / 4 +
                      std::chrono::microseconds(50);
    // The same seed draws the same delays, so a failing run can be repeated from the seed and
    // index in its name.
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> pick(0, span.count());
    for (int i = 0; i < runs; ++i) {
        const std::chrono::nanoseconds delay(pick(random));
        prepare_();
        const Ending e = endingOf(run(delay, nullptr));
        const QString name = QStringLiteral("seed %1 run %2, killed after %3 us")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(delay.count() / 1000);
        if (!e.end)
            failures << name + QStringLiteral(": ") + e.problem;
        else
            failures += finish(name, *e.end);
    }
    return failures.mid(0, kMostFailuresListed);
}

QStringList KillTest::limitFileSize(const QList<qint64>& limits)
{
    QStringList failures;
    for (const qint64 limit : limits) {
        prepare_();
        const pid_t pid = ::fork();
        if (pid < 0)
            return failures << QStringLiteral("fork failed");
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = static_cast<rlim_t>(limit);
            // The soft limit may not exceed the hard limit, so a request above a finite hard limit
            // is lowered to it.
            if (r.rlim_max != RLIM_INFINITY && r.rlim_cur > r.rlim_max)
                r.rlim_cur = r.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &r);
            runWriter(writer_);
        }
        const Ending e = endingOf(waitFor(pid));
        const QString name = QStringLiteral("files limited to %1 bytes").arg(limit);
        if (!e.end)
            failures << name + QStringLiteral(": ") + e.problem;
        else
            failures += finish(name, *e.end);
    }
    return failures.mid(0, kMostFailuresListed);
}

RunCheck OldOrNew(const QString& path, const QByteArray& before, const QByteArray& after,
                  std::function<void()> settle)
{
    return [=](RunEnd end) -> QString {
        if (settle)
            settle();
        QFile file(path);
        const bool exists = file.exists();
        const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (!exists)
            return QStringLiteral("the file is gone");
        const bool isOld = now == before;
        const bool isNew = now == after;
        if (end == RunEnd::Wrote && !isNew)
            return isOld ? QStringLiteral("the file still holds the old bytes")
                         : QStringLiteral("the file holds neither the old nor the new bytes");
        if (end == RunEnd::Refused && !isOld)
            return isNew ? QStringLiteral("the file holds the new bytes")
                         : QStringLiteral("the file holds neither the old nor the new bytes");
        // Only a killed run that left mixed content reaches this branch; the message gives the
        // first offset where the file departs from the old bytes.
        if (!isOld && !isNew) {
            qsizetype diff = 0;
            while (diff < now.size() && diff < before.size() && now[diff] == before[diff])
                ++diff;
            return QStringLiteral("the file (%1 bytes) holds neither the old (%2) nor the new "
                                  "(%3) bytes; it leaves the old ones at byte %4")
                .arg(now.size())
                .arg(before.size())
                .arg(after.size())
                .arg(diff);
        }
        return {};
    };
}

void RemoveTemporaryFilesOf(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    // The pattern name.* matches suffixed siblings, hidden ones included: for list.slx it removes
    // list.slx.abc123 but not list.slx itself.
    const QStringList leftovers =
        folder.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers)
        QFile::remove(folder.filePath(name));
}

QString AudioUntouched(const QString& path, const QByteArray& audio)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read");
    const QByteArray start = file.read(audio.size());
    if (start == audio)
        return {};
    qsizetype diff = 0;
    // start is shorter than audio when the file has shrunk; the scan then stops at its end, so the
    // reported byte is its length.
    while (diff < start.size() && start[diff] == audio[diff])
        ++diff;
    return QStringLiteral("the audio changed at byte %1 of %2").arg(diff).arg(audio.size());
}

QList<qint64> SizeLimits(qint64 from, qint64 to, int count)
{
    QList<qint64> sizes;
    if (to < from)
        return sizes;
    // When the range is no wider than count, or count is below 2 (which would divide by zero),
    // every size is listed. Otherwise the sizes are spread evenly with both ends included: from 0
    // to 1000 with count 5 gives 0, 250, 500, 750 and 1000.
    if (to - from + 1 <= count || count < 2) {
        for (qint64 s = from; s <= to; ++s)
            sizes << s;
        return sizes;
    }
    for (int i = 0; i < count; ++i)
        sizes << from + (to - from) * i / (count - 1);
    return sizes;
}

} // namespace sonolux::test
