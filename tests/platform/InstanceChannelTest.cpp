/*
 * Tests InstanceChannel, through which a running instance listens on a local socket path and emits
 * argumentsReceived for each argument list that a later start sends with the static handOver.
 * handOver blocks its caller, so the helper runs it on a thread of its own while WaitUntil on this
 * thread keeps the listening side served. One test also shows that a peer sending anything else is
 * dropped without blocking the next start.
 */
#include "platform/InstanceChannel.h"

#include "platform/HandOverMessage.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QLocalSocket>

#include <atomic>
#include <thread>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// The second start runs on a thread of its own, as it would in its own
// process, while this thread's events serve the running instance.
bool handOverFromAnotherStart(const QString& path, const QStringList& arguments)
{
    // -1 marks a hand-over still running, then 1 or 0 for its result. If WaitUntil gives up, join
    // still waits for the thread and the helper reports false.
    std::atomic<int> result{-1};
    std::thread start([&] { result = InstanceChannel::handOver(path, arguments) ? 1 : 0; });
    const bool answered = test::WaitUntil([&] { return result.load() >= 0; });
    start.join();
    return answered && result.load() == 1;
}

TEST(InstanceChannel, TheRunningInstanceReceivesTheArgumentsOfALaterStart)
{
    FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("sonolux.socket"));
    // A socket file left by a run that crashed does not stand in the way.
    folder.write(QStringLiteral("sonolux.socket"), "stale");
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(path));
    QList<QStringList> received;
    QObject::connect(&channel, &InstanceChannel::argumentsReceived,
                     [&](const QStringList& arguments) { received << arguments; });

    const QStringList song{QStringLiteral("/home/me/Musique/it's.mp3")};
    EXPECT_TRUE(handOverFromAnotherStart(path, song));
    // An empty list is delivered too, so received holds two entries, the second empty.
    EXPECT_TRUE(handOverFromAnotherStart(path, {})) << "a start without argument is told too";
    EXPECT_TRUE(test::WaitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received.value(0), song);
    EXPECT_EQ(received.value(1), QStringList());
}

TEST(InstanceChannel, APeerSpeakingAnotherLanguageIsDroppedAndTheNextStartServed)
{
    FixtureFolder folder;
    const QString path = folder.file(QStringLiteral("sonolux.socket"));
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(path));
    int received = 0;
    QObject::connect(&channel, &InstanceChannel::argumentsReceived, [&] { ++received; });

    // The stranger sends a request in another protocol, and the channel must close that
    // connection. waitForReadyRead(0) lets the socket notice the disconnect on each poll.
    QLocalSocket stranger;
    stranger.connectToServer(path);
    ASSERT_TRUE(stranger.waitForConnected(10000));
    stranger.write("GET / HTTP/1.0\r\n\r\n");
    stranger.flush();
    EXPECT_TRUE(test::WaitUntil([&] {
        stranger.waitForReadyRead(0);
        return stranger.state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_TRUE(handOverFromAnotherStart(path, {QStringLiteral("/a.mp3")}));
    // Only the real hand-over reaches argumentsReceived; the stranger's bytes emitted nothing.
    EXPECT_TRUE(test::WaitUntil([&] { return received == 1; }));
}

TEST(InstanceChannel, WithNobodyListeningTheHandOverFails)
{
    FixtureFolder folder;
    // With nobody listening at the path, handOver returns false instead of succeeding.
    EXPECT_FALSE(
        InstanceChannel::handOver(folder.file(QStringLiteral("sonolux.socket")), {}, 2000));
}

} // namespace
