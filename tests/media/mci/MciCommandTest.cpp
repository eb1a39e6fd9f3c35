/*
 * Tests ParseMciCommand, which turns an MCI command string into an MciCommand holding its verb and
 * the values of its keywords, or else returns an MCI error code. The tests cover the commands the
 * program sends, the values kept from numbers, quoted and unquoted file names and rectangles, and
 * the error chosen for each kind of malformed input. They also check that the listed codes have a
 * message in MciErrorText. A random test then feeds word salad to the parser and expects either
 * zero or a code that has a message.
 */
#include "media/mci/MciCommand.h"
#include "media/mci/MciErrors.h"
#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

using namespace sonolux;

// Keywords match whatever their case: the last case repeats the one before it in capitals, with a
// trailing wait.
TEST(MciCommand, ParsesEveryCommandTheProgramSends)
{
    using V = MciCommand::Verb;
    const struct
    {
        const char* text;
        V verb;
    } cases[] = {
        {"close all", V::Close},
        {"set GoMci time format milliseconds", V::Set},
        {"set GoMci speed 1500", V::Set},
        {"set GoMci tempo 140", V::Set},
        {"capability GoMci has video", V::Capability},
        {"capability GoMci device type", V::Capability},
        {"status GoMci start position", V::Status},
        {"status GoMci length", V::Status},
        {"status GoMci position", V::Status},
        {"status GoMci ready", V::Status},
        {"status GoMci mode", V::Status},
        {"status GoMci window handle", V::Status},
        {"status GoMci number of tracks", V::Status},
        {"status GoMci position track 3", V::Status},
        {"status GoMci length track 12", V::Status},
        {"status GoMci samplespersec", V::Status},
        {"status GoMci bitspersample", V::Status},
        {"status GoMci channels", V::Status},
        {"status GoMci tempo", V::Status},
        {"info GoMci name", V::Info},
        {"info GoMci copyright", V::Info},
        {"info GoMci product", V::Info},
        {"info GoMci input", V::Info},
        {"info GoMci identity", V::Info},
        {"play GoMci", V::Play},
        {"play GoMci fullscreen", V::Play},
        {"play GoMci slow", V::Play},
        {"play GoMci fast", V::Play},
        {"play GoMci from 12345", V::Play},
        {"pause GoMci", V::Pause},
        {"resume GoMci", V::Resume},
        {"stop GoMci", V::Stop},
        {"seek GoMci to 0", V::Seek},
        {"where GoMci source", V::Where},
        {"window GoMci handle 71303175", V::Window},
        {"put GoMci destination", V::Put},
        {"capture GoMci as /tmp/a.bmp", V::Capture},
        {"open cdaudio shareable alias GoMci", V::Open},
        {"OPEN CDAUDIO SHAREABLE ALIAS GoMci WAIT", V::Open},
    };
    for (const auto& c : cases) {
        MciCommand cmd;
        // The command text is streamed after each expectation so that a failure names the command
        // that caused it.
        EXPECT_EQ(ParseMciCommand(QString::fromLatin1(c.text), &cmd), MCI_NO_ERROR) << c.text;
        EXPECT_EQ(cmd.verb, c.verb) << c.text;
    }
}

TEST(MciCommand, KeepsTheValues)
{
    MciCommand c;
    // Values come through as fields: track number 7 lands in track alongside the statusItem
    // Length.
    ASSERT_EQ(ParseMciCommand("status GoMci length track 7", &c), 0);
    EXPECT_EQ(c.statusItem, MciStatusItem::Length);
    EXPECT_EQ(c.track, 7);

    // Resetting between parses keeps a field left over from the previous command from passing the
    // next check.
    c = {};
    ASSERT_EQ(ParseMciCommand("play GoMci from 2000 to 4000 notify", &c), 0);
    EXPECT_EQ(c.play.from, 2000);
    EXPECT_EQ(c.play.to, 4000);
    EXPECT_TRUE(c.notify);

    c = {};
    ASSERT_EQ(ParseMciCommand("seek GoMci to end", &c), 0);
    EXPECT_EQ(c.seekKind, MciSeekKind::End);

    c = {};
    // 4294967295 is the largest unsigned 32-bit value; it must come through unchanged.
    ASSERT_EQ(ParseMciCommand("window GoMci handle 4294967295", &c), 0);
    EXPECT_EQ(c.windowHandle, 4294967295ull);

    c = {};
    ASSERT_EQ(ParseMciCommand("put GoMci destination at 1 2 300 200", &c), 0);
    EXPECT_EQ(c.putRect, QRect(1, 2, 300, 200));

    c = {};
    // Inside quotes a doubled quote stands for one, so ""clip"" becomes "clip" and the blank stays
    // part of the name; the trailing wait is still read as a keyword.
    ASSERT_EQ(ParseMciCommand("capture GoMci as \"/tmp/my \"\"clip\"\".bmp\" wait", &c), 0);
    EXPECT_EQ(c.captureFile, QStringLiteral("/tmp/my \"clip\".bmp"));
    // The file is required, once.
    EXPECT_EQ(ParseMciCommand("capture GoMci", &c), MCIERR_MISSING_PARAMETER);
    // A bare as with no file after it counts as a missing parameter, the same as leaving as out.
    EXPECT_EQ(ParseMciCommand("capture GoMci as", &c), MCIERR_MISSING_PARAMETER);
    EXPECT_EQ(ParseMciCommand("capture GoMci as a.bmp as b.bmp", &c), MCIERR_DUPLICATE_FLAGS);
    // Only as introduces the file; to is not a capture keyword.
    EXPECT_EQ(ParseMciCommand("capture GoMci to a.bmp", &c), MCIERR_UNRECOGNIZED_KEYWORD);

    c = {};
    // A quoted device keeps its blanks, and the type and alias after it are read as keywords.
    ASSERT_EQ(ParseMciCommand("open \"/tmp/a folder/my song.wav\" type waveaudio alias x", &c), 0);
    EXPECT_EQ(c.device, QStringLiteral("/tmp/a folder/my song.wav"));
    EXPECT_EQ(c.openType, QStringLiteral("waveaudio"));
    EXPECT_EQ(c.alias, QStringLiteral("x"));
}

// Whatever a file name holds, quoted it reaches the device as one path and
// cannot add keywords of its own.
TEST(MciCommand, QuotedNamesComeBackWhole)
{
    // Each name holds something that could break the quoting: embedded quotes, a lone quote, text
    // that reads as type or alias keywords, a quote at the end, or accented letters read as UTF-8.
    for (const char* name :
         {"/music/x\" type \"cdaudio", "/music/\"quoted\".wav", "\"", "/music/a\"\"b alias x.mp3",
          "/music/end\"", "/music/plain.wav", "/music/été à l'ombre.ogg"}) {
        const QString path = QString::fromUtf8(name);
        MciCommand c;
        // MciQuoted must escape the name so that the parser returns exactly the original path.
        ASSERT_EQ(ParseMciCommand("open " + MciQuoted(path) + " alias GoMci", &c), 0) << name;
        EXPECT_EQ(c.device, path);
        // An empty openType shows that the type cdaudio text inside the first name stayed part of
        // the path.
        EXPECT_TRUE(c.openType.isEmpty()) << name;
        EXPECT_EQ(c.alias, QStringLiteral("GoMci"));
    }
}

// Rectangle numbers are bounded so that no corner overflows an int.
TEST(MciCommand, PutRectangleNumbersAreBounded)
{
    // The limit is 16777215 for each number: 16777216 is refused while 16777215 passes, and two of
    // them add up to 33554430, far below the int maximum of 2147483647, so x plus width cannot
    // overflow; 2147483647 plus 2147483647 would overflow and is refused as out of range.
    const struct
    {
        const char* text;
        long error;
        QRect rect;
    } cases[] = {
        {"put GoMci destination at 0 0 16777215 16777215", 0, QRect(0, 0, 16777215, 16777215)},
        {"put GoMci destination at 16777215 16777215 1 1", 0, QRect(16777215, 16777215, 1, 1)},
        {"put GoMci destination at 4294967295 0 10 10", MCIERR_OUTOFRANGE, {}},
        {"put GoMci destination at 0 0 2147483648 10", MCIERR_OUTOFRANGE, {}},
        {"put GoMci destination at 2147483647 0 2147483647 1", MCIERR_OUTOFRANGE, {}},
        {"put GoMci destination at 0 0 10 16777216", MCIERR_OUTOFRANGE, {}},
    };
    for (const auto& c : cases) {
        MciCommand cmd;
        EXPECT_EQ(ParseMciCommand(QString::fromLatin1(c.text), &cmd), c.error) << c.text;
        // The rectangle is compared only when parsing succeeds, because a failed parse gives no
        // rectangle to check.
        if (!c.error) {
            EXPECT_EQ(cmd.putRect, c.rect) << c.text;
        }
    }
}

TEST(MciCommand, UnquotedFileNamesWithBlanksNameAnExistingFile)
{
    sonolux::test::FixtureFolder folder;
    // The file name holds blanks and the word alias, so only the file's existence lets the parser
    // read the whole path as one name.
    const QString path = folder.write("my music/a song alias.wav", "x");
    MciCommand c;
    // The path is unquoted: the parser must take the words up to the existing file as one name,
    // even across the alias inside it.
    ASSERT_EQ(ParseMciCommand("open " + path + " alias GoMci", &c), 0);
    EXPECT_EQ(c.device, path);
    EXPECT_EQ(c.alias, QStringLiteral("GoMci"));

    // Without such a file, the first word is the name, as MCI reads it.
    c = {};
    ASSERT_EQ(ParseMciCommand("open /nowhere/x.wav alias GoMci", &c), 0);
    EXPECT_EQ(c.device, QStringLiteral("/nowhere/x.wav"));
    c = {};
    // Here /nowhere/my is taken as the name, and song.wav is left over as an unknown keyword.
    EXPECT_EQ(ParseMciCommand("open /nowhere/my song.wav alias GoMci", &c),
              MCIERR_UNRECOGNIZED_KEYWORD);
}

TEST(MciCommand, MalformedCommandsGiveMciErrors)
{
    // Each case checks that the error names the specific fault: a verb with no device, a keyword
    // with no value, a value that is not a non-negative integer or is too large, a repeated flag,
    // or two flags that exclude each other.
    const struct
    {
        const char* text;
        long error;
    } cases[] = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"   ", MCIERR_MISSING_COMMAND_STRING},
        {"frobnicate GoMci", MCIERR_UNRECOGNIZED_COMMAND},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"open", MCIERR_MISSING_DEVICE_NAME},
        {"play GoMci backwards", MCIERR_UNRECOGNIZED_KEYWORD},
        {"play GoMci from", MCIERR_MISSING_PARAMETER},
        {"play GoMci from abc", MCIERR_BAD_INTEGER},
        {"play GoMci from -5", MCIERR_BAD_INTEGER},
        {"play GoMci from 99999999999", MCIERR_BAD_INTEGER},
        {"play GoMci from 1 from 2", MCIERR_DUPLICATE_FLAGS},
        {"play GoMci slow fast", MCIERR_FLAGS_NOT_COMPATIBLE},
        {"seek GoMci", MCIERR_MISSING_PARAMETER},
        {"seek GoMci to", MCIERR_MISSING_PARAMETER},
        {"seek GoMci to 1.5", MCIERR_BAD_INTEGER},
        {"set GoMci", MCIERR_MISSING_PARAMETER},
        {"set GoMci time format frames", MCIERR_BAD_TIME_FORMAT},
        {"set GoMci time", MCIERR_UNRECOGNIZED_KEYWORD},
        {"set GoMci volume 5", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status GoMci", MCIERR_MISSING_PARAMETER},
        {"status GoMci colour", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status GoMci length position", MCIERR_FLAGS_NOT_COMPATIBLE},
        {"status GoMci length track", MCIERR_MISSING_PARAMETER},
        {"status GoMci length track 100", MCIERR_OUTOFRANGE},
        {"capability GoMci has", MCIERR_UNRECOGNIZED_KEYWORD},
        {"info GoMci", MCIERR_MISSING_PARAMETER},
        {"where GoMci nowhere", MCIERR_UNRECOGNIZED_KEYWORD},
        {"window GoMci", MCIERR_MISSING_PARAMETER},
        {"window GoMci handle x", MCIERR_BAD_INTEGER},
        {"put GoMci destination at 1 2 3", MCIERR_MISSING_PARAMETER},
        {"open \"/tmp/unclosed.wav alias GoMci", MCIERR_NO_CLOSING_QUOTE},
        {"open \"/tmp/a.wav\"x alias GoMci", MCIERR_EXTRA_CHARACTERS},
        {"open a.wav alias", MCIERR_MISSING_STRING_ARGUMENT},
        {"open a.wav alias x alias y", MCIERR_DUPLICATE_FLAGS},
        {"pause GoMci now", MCIERR_UNRECOGNIZED_KEYWORD},
        {"stop GoMci wait wait", MCIERR_DUPLICATE_FLAGS},
    };
    for (const auto& c : cases) {
        MciCommand cmd;
        EXPECT_EQ(ParseMciCommand(QString::fromLatin1(c.text), &cmd), c.error) << c.text;
    }
}

TEST(MciErrors, EveryCodeTheLayerReturnsHasAText)
{
    // Each code in this list must have a non-empty message.
    for (long code : {MCI_NO_ERROR, MCIERR_UNRECOGNIZED_KEYWORD, MCIERR_UNRECOGNIZED_COMMAND,
                      MCIERR_INVALID_DEVICE_NAME, MCIERR_FILE_NOT_FOUND, MCIERR_INVALID_FILE,
                      MCIERR_EXTENSION_NOT_FOUND, MCIERR_DUPLICATE_ALIAS, MCIERR_OUTOFRANGE,
                      MCIERR_NO_CLOSING_QUOTE, MCIERR_DEVICE_NOT_READY, MCIERR_MUST_USE_SHAREABLE,
                      MCIERR_CANNOT_LOAD_DRIVER, MCIERR_SEQ_NOMIDIPRESENT, MCIERR_HARDWARE})
        EXPECT_FALSE(MciErrorText(code).isEmpty()) << code;
    // A code the layer does not know gives an empty text, which lets the random test below tell
    // known codes from stray ones.
    EXPECT_TRUE(MciErrorText(12345).isEmpty());
    // The exact text is pinned for one code so that the message table is checked for content, not
    // only for presence.
    EXPECT_EQ(MciErrorText(MCIERR_FILE_NOT_FOUND),
              QStringLiteral("Cannot find the specified file. Make sure the path and filename are "
                             "correct."));
}

// Random word salad from the grammar's own words, numbers, quotes and noise:
// every string gets an answer, valid or an MCI error, never anything else.
TEST(MciCommand, RandomCommandsAlwaysGetAnAnswer)
{
    // The pool mixes grammar words with hostile pieces: a lone quote, a quote inside a word, a
    // value one past the unsigned 32-bit range, and a negative number.
    const QStringList words = {
        "open",         "close",   "play",       "pause",      "resume",    "stop",   "seek",
        "set",          "status",  "capability", "info",       "where",     "window", "put",
        "GoMci",        "all",     "to",         "from",       "track",     "time",   "format",
        "milliseconds", "speed",   "tempo",      "length",     "position",  "start",  "handle",
        "default",      "at",      "alias",      "type",       "shareable", "wait",   "notify",
        "\"",           "\"a b\"", "0",          "4294967296", "-1",        "12",     "x\"y",
        "destination",  "source",  "has",        "video",      "number",    "of"};
    // A fixed seed makes each run feed the same 20000 commands, so a failure can be reproduced
    // from the printed text.
    quint32 seed = 12345;
    // This is a linear congruential step modulo 2^32; the shift drops the low bits, whose cycles
    // are short in such a generator.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 20000; ++i) {
        QStringList parts;
        // Commands have zero to seven words, so the empty string is among the inputs.
        const int n = int(next() % 8);
        for (int k = 0; k < n; ++k)
            parts << words[int(next() % words.size())];
        MciCommand c;
        const long e = ParseMciCommand(parts.join(QLatin1Char(' ')), &c);
        // Zero or a code with a message passes; any other return means the parser produced a code
        // that MciErrorText does not know.
        EXPECT_TRUE(e == 0 || !MciErrorText(e).isEmpty()) << parts.join(' ').toStdString();
    }
}
