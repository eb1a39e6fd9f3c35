/*
 * Checks the codec for the hand-over message: EncodeHandOver turns an argument list into bytes,
 * and DecodeHandOver reports Complete with the arguments, Incomplete while the bytes so far could
 * still grow into a message, or Invalid. The first test round-trips awkward lists and checks that
 * every strict prefix only waits. The second feeds foreign or malformed bytes that must be refused
 * at once.
 */
#include "platform/HandOverMessage.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace sonolux;

namespace {

TEST(HandOverMessage, ArgumentsComeBackAsSent)
{
    // The cases reach the framing's edges: no argument, one empty argument, quotes and an
    // apostrophe, a line end inside an argument, and two arguments.
    const QStringList cases[] = {
        {},
        {QString()},
        {QStringLiteral("/home/me/Musique/it's an \"été\" song.mp3")},
        {QStringLiteral("/a folder/with\nline end/"), QStringLiteral("/second.slx")},
        // A name that is not UTF-8 comes through as the program read it.
        {QFile::decodeName(QByteArray("/m/caf\xe9.wav"))},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char('|')).toStdString());
        const QByteArray message = EncodeHandOver(arguments);
        const HandOverDecoding decoded = DecodeHandOver(message);
        ASSERT_EQ(decoded.status, HandOverDecoding::Complete);
        EXPECT_EQ(decoded.arguments, arguments);
        // Each argument must appear in the message as QFile::encodeName gives it, so the body
        // carries the raw file-name bytes and not an escaped form.
        for (const QString& argument : arguments)
            EXPECT_TRUE(message.contains(QFile::encodeName(argument)));
        // Bytes arrive in pieces: every shorter prefix waits for more.
        for (qsizetype n = 0; n < message.size(); ++n)
            ASSERT_EQ(DecodeHandOver(message.left(n)).status, HandOverDecoding::Incomplete)
                << "prefix of " << n << " bytes";
    }
}

TEST(HandOverMessage, AnythingElseIsRefused)
{
    const QByteArray good = EncodeHandOver({QStringLiteral("/a.mp3")});
    // Each case must be Invalid, not Incomplete. The leading-zero case passes its size, 25, so the
    // final NUL is counted: 15 header bytes, "07\n" 3, "/a.mp3" 6, NUL 1. The eight unended digits
    // are refused before any line end comes, and 1048577 is one past a megabyte.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"another program's greeting", QByteArray("GET / HTTP/1.0\r\n\r\n")},
        {"another version", QByteArray("SONOLUX-OPEN 2\n0\n")},
        {"bytes after the message", good + "x"},
        {"a second message glued on", good + good},
        {"length that is no number", QByteArray("SONOLUX-OPEN 1\n1x\n")},
        {"negative length", QByteArray("SONOLUX-OPEN 1\n-7\n")},
        {"empty length", QByteArray("SONOLUX-OPEN 1\n\n")},
        {"length with a leading zero", QByteArray("SONOLUX-OPEN 1\n07\n/a.mp3\0", 25)},
        {"length beyond any command line", QByteArray("SONOLUX-OPEN 1\n99999999")},
        {"length of a megabyte and more", QByteArray("SONOLUX-OPEN 1\n1048577\n")},
        {"body not ended by NUL", QByteArray("SONOLUX-OPEN 1\n6\n/a.mp3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeHandOver(c.bytes).status, HandOverDecoding::Invalid);
    }
}

} // namespace
