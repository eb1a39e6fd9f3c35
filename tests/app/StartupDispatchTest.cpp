/*
 * Checks the two start-up decisions as plain functions. `ArgumentFromArguments` takes the first
 * argument, strips literal quotes that enclose it, and resolves a relative path against a given
 * starting folder. `ChooseStartup` turns that argument, the run counter and the stored "Start"
 * text into a `StartupTarget`, the argument it acts on and, for the welcome window, a mode. Each
 * case table runs under `SCOPED_TRACE`, so a failure names the case that broke.
 */
#include "app/StartupDispatch.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

TEST(StartupDispatch, TheArgumentIsTheFirstOneWithLiteralQuotesRemoved)
{
    // An empty argument list gives a null string, not an empty path.
    EXPECT_EQ(ArgumentFromArguments({}), QString());
    EXPECT_EQ(ArgumentFromArguments({QStringLiteral("/m/my list.slx")}),
              QStringLiteral("/m/my list.slx"));
    // Only the enclosing pair of quotes goes; the blank inside the name is kept.
    EXPECT_EQ(ArgumentFromArguments({QStringLiteral("\"/m/my list.slx\"")}),
              QStringLiteral("/m/my list.slx"));
    // Arguments after the first are ignored.
    EXPECT_EQ(ArgumentFromArguments({QStringLiteral("/m/a.slx"), QStringLiteral("more")}),
              QStringLiteral("/m/a.slx"));
    // A lone quote is returned as it is, so stripping needs a quote at each end.
    EXPECT_EQ(ArgumentFromArguments({QStringLiteral("\"")}), QStringLiteral("\""));
}

TEST(StartupDispatch, ARelativePathIsTakenFromTheFolderTheProgramStartedIn)
{
    // The starting folder is passed in rather than read from the process, so each case's expected
    // path is fixed text.
    const QString here = QStringLiteral("/home/me/Musique/Album");
    const struct
    {
        const char* what;
        QString given;
        QString expected;
    } cases[] = {
        {"a name in that folder", QStringLiteral("it's.mp3"),
         QStringLiteral("/home/me/Musique/Album/it's.mp3")},
        {"in literal quotes", QStringLiteral("\"it's.mp3\""),
         QStringLiteral("/home/me/Musique/Album/it's.mp3")},
        {"below it, with blanks", QStringLiteral("CD 2/piste 1.wav"),
         QStringLiteral("/home/me/Musique/Album/CD 2/piste 1.wav")},
        {"beside it", QStringLiteral("../Autre/liste.slx"),
         QStringLiteral("/home/me/Musique/Autre/liste.slx")},
        {"the folder itself", QStringLiteral("."), here},
        {"an absolute path stays", QStringLiteral("/srv/a.mp3"), QStringLiteral("/srv/a.mp3")},
        {"no argument stays none", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null `given` stands for "no argument", which becomes an empty list rather than a list
        // holding one empty string.
        const QStringList arguments = c.given.isNull() ? QStringList() : QStringList{c.given};
        EXPECT_EQ(ArgumentFromArguments(arguments, here), c.expected);
    }
}

TEST(StartupDispatch, ChoosesWhatComesFirst)
{
    FixtureFolder folder;
    const QString song = folder.write(QStringLiteral("song.xyz"), "data");
    // The mixed-case names (.SLX, .M3U8, .PLS) show that playlist extensions are matched without
    // regard to case.
    const QString list = folder.write(QStringLiteral("My List.SLX"), "/a.mp3\r\n");
    const QString missing = folder.file(QStringLiteral("nothing-here"));
    const QString m3u = folder.write(QStringLiteral("party.m3u"), "song.xyz\r\n");
    const QString m3u8 = folder.write(QStringLiteral("Fête.M3U8"), "song.xyz\r\n");
    const QString pls =
        folder.write(QStringLiteral("radio.PLS"), "[playlist]\r\nFile1=song.xyz\r\n");

    // `mode` is compared only when the target is `Welcome`. With no argument: counter 4 and
    // "False" gives 1, counter 4 and "True" gives 2, counter 4 and lower-case "true" gives 0 (the
    // text is compared with case), and counter 0 and "True" gives 3. A folder argument comes back
    // with a trailing '/'.
    const struct
    {
        const char* what;
        QString argument;
        int runCounter;
        QString start;
        StartupTarget target;
        QString expectedArgument;
        int mode;
    } cases[] = {
        {"playlist", list, 3, QStringLiteral("False"), StartupTarget::OpenPlaylist, list, 0},
        {"playlist on the first run", list, 0, QStringLiteral("False"), StartupTarget::OpenPlaylist,
         list, 0},
        {"missing playlist still opens (and reports)", folder.file(QStringLiteral("gone.slx")), 2,
         QStringLiteral("False"), StartupTarget::OpenPlaylist,
         folder.file(QStringLiteral("gone.slx")), 0},
        {"folder", folder.path(), 3, QStringLiteral("False"), StartupTarget::ScanFolder,
         folder.path() + QLatin1Char('/'), 0},
        {"M3U playlist", m3u, 3, QStringLiteral("False"), StartupTarget::OpenPlaylist, m3u, 0},
        {"M3U8 playlist, upper-case extension", m3u8, 0, QStringLiteral("False"),
         StartupTarget::OpenPlaylist, m3u8, 0},
        {"PLS playlist, upper-case extension", pls, 3, QStringLiteral("False"),
         StartupTarget::OpenPlaylist, pls, 0},
        {"path naming nothing", missing, 3, QStringLiteral("False"), StartupTarget::MissingPath,
         missing, 0},
        {"path under a file", song + QStringLiteral("/inside"), 3, QStringLiteral("False"),
         StartupTarget::MissingPath, song + QStringLiteral("/inside"), 0},
        {"file of any type plays", song, 3, QStringLiteral("False"), StartupTarget::PlayFile, song,
         0},
        {"nothing, later run", QString(), 4, QStringLiteral("False"), StartupTarget::Welcome,
         QString(), 1},
        {"nothing, recent offered", QString(), 4, QStringLiteral("True"), StartupTarget::Welcome,
         QString(), 2},
        {"nothing, Start in another case", QString(), 4, QStringLiteral("true"),
         StartupTarget::Welcome, QString(), 0},
        {"nothing, first run", QString(), 0, QStringLiteral("True"), StartupTarget::Welcome,
         QString(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StartupChoice choice = ChooseStartup(c.argument, c.runCounter, c.start);
        EXPECT_EQ(choice.target, c.target);
        EXPECT_EQ(choice.argument, c.expectedArgument);
        // Other targets leave `welcomeMode` unchecked, so the value 0 in those rows means nothing.
        if (c.target == StartupTarget::Welcome) {
            EXPECT_EQ(choice.welcomeMode, c.mode);
        }
    }
}

} // namespace
