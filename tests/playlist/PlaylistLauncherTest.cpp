// Launchers that open a playlist: titles, and Exec lines that hand every
// path to the program unchanged.
#include "playlist/PlaylistLauncher.h"
#include "tests/support/fixtures/PlaylistFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace sonolux {
namespace {

// A reader of Exec values as desktops implement the Desktop Entry format:
// string escapes first, then quoted arguments, then "%%".
QStringList ParseExec(const QString& value)
{
    // First pass: a backslash followed by s, n, t, r or another backslash becomes that character,
    // so the characters a, \, s, b give "a b". Any other escape is kept with its backslash. A
    // backslash as the very last character fails the bounds test and is copied as it stands.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            if (next == 's')
                unescaped += ' ';
            else if (next == 'n')
                unescaped += '\n';
            else if (next == 't')
                unescaped += '\t';
            else if (next == 'r')
                unescaped += '\r';
            else if (next == '\\')
                unescaped += '\\';
            else
                unescaped += QStringLiteral("\\") + next;
        } else {
            unescaped += value[i];
        }
    }
    // Second pass: the unescaped text is split into arguments at unquoted spaces. Inside double
    // quotes, a backslash takes the next character literally, so \" gives a quote that does not
    // end the argument.
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool hasArg = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == '"')
                inQuotes = false;
            else
                current += c;
        } else if (c == '"') {
            inQuotes = true;
            // Setting hasArg on the opening quote makes "" produce an empty argument rather than
            // nothing.
            hasArg = true;
        } else if (c == ' ') {
            // A run of spaces adds no empty arguments, because hasArg is false again after the
            // first space.
            if (hasArg)
                args << current;
            current.clear();
            hasArg = false;
        } else {
            current += c;
            hasArg = true;
        }
    }
    if (hasArg)
        args << current;
    // "%%" is folded only after splitting, so a path holding 100% comes back with a single percent
    // sign.
    for (QString& arg : args)
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// The title is "Sonolux - " followed by the file name with only its last suffix removed, so
// "party.mix.slx" gives "party.mix".
TEST(PlaylistLauncher, TitlesNameThePlaylistOrStartUp)
{
    EXPECT_EQ(DesktopLauncherTitle(QStringLiteral("/home/me/Music/Rock.slx")),
              QStringLiteral("Sonolux - Rock"));
    EXPECT_EQ(DesktopLauncherTitle(QStringLiteral("/x/party.mix.slx")),
              QStringLiteral("Sonolux - party.mix"));
    EXPECT_EQ(StartupLauncherTitle(), QStringLiteral("Sonolux - Start Up"));
}

// Each path is written into a desktop entry and read back through ParseExec, so the test passes
// only if the Exec value yields exactly the program and the path as two arguments. The list covers
// spaces, double quotes, backticks, a dollar sign, a percent sign, a backslash, non-ASCII letters,
// a tab and a newline.
TEST(PlaylistLauncher, ExecArgumentsSurviveTheDesktopsQuotingRules)
{
    const QStringList paths = {
        QStringLiteral("/home/me/plain.slx"),
        QStringLiteral("/home/me/My Lists/with spaces.slx"),
        QStringLiteral("/home/me/\"quoted\" and `ticks`.slx"),
        QStringLiteral("/home/me/$HOME and 100% \\ back.slx"),
        QStringLiteral(u"/home/me/Été\tand\nlines.slx"),
    };
    for (const QString& path : paths) {
        // The program path has a space of its own, so it has to be quoted just as the playlist
        // path is.
        const QString program = QStringLiteral("/opt/my apps/sonolux");
        const QString text = DesktopEntryText(QStringLiteral("Sonolux - x"), program, path);
        QString exec;
        // The text is split at line breaks and the last "Exec=" line wins. The path that holds a
        // newline can only survive if the entry writes that newline escaped.
        for (const QString& line : text.split('\n')) {
            if (line.startsWith(QStringLiteral("Exec=")))
                exec = line.mid(5);
        }
        // On failure the raw Exec value is printed beside the mismatch.
        EXPECT_EQ(ParseExec(exec), QStringList({program, path})) << qPrintable(exec);
    }
}

// The launcher file is named after the title plus ".desktop" inside the given folder, and its full
// path is returned.
TEST(PlaylistLauncher, LaunchersAreWrittenExecutableAndReplacedByTitle)
{
    test::FixtureFolder folder;
    const QString first =
        WriteDesktopLauncher(folder.path(), StartupLauncherTitle(),
                             QStringLiteral("/usr/bin/sonolux"), QStringLiteral("/a.slx"));
    ASSERT_EQ(first, folder.file(QStringLiteral("Sonolux - Start Up.desktop")));
    // The file must be executable, otherwise desktops refuse to run the launcher.
    EXPECT_TRUE(QFileInfo(first).isExecutable());
    const QString second =
        WriteDesktopLauncher(folder.path(), StartupLauncherTitle(),
                             QStringLiteral("/usr/bin/sonolux"), QStringLiteral("/b.slx"));
    // A second launcher with the same title reuses the same file, and its content now points at
    // /b.slx instead of /a.slx.
    EXPECT_EQ(second, first);
    const QByteArray text = test::ReadBytes(second);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("Name=Sonolux - Start Up\n"));
    EXPECT_TRUE(text.contains("Exec=\"/usr/bin/sonolux\" \"/b.slx\"\n"));
    // A folder that does not exist gives an empty path rather than a file.
    EXPECT_TRUE(WriteDesktopLauncher(folder.file(QStringLiteral("missing")), QStringLiteral("t"),
                                     QStringLiteral("/p"), QStringLiteral("/a.slx"))
                    .isEmpty());
}

} // namespace
} // namespace sonolux
