/*
 * Checks end to end that relative lines written by the editor name the same files for the player's
 * reader. A playlist of absolute paths is loaded into SlxEditSession, which proposes the
 * playlist's folder as the search text; deleting it, normalising and saving makes the lines below
 * that folder relative. ReadPlaylistLines must then resolve them to the same files, both in place
 * and after the playlist and its music are moved together.
 */
#include "playlist/Playlist.h"
#include "playlist/PlaylistReader.h"
#include "slxedit/SlxEditSession.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

// Playlist positions start at 1; fullPath gives the resolved path of each entry.
QStringList readBack(const QString& playlistPath)
{
    Playlist playlist;
    ReadPlaylistLines(playlistPath, playlist);
    QStringList paths;
    for (int position = 1; position <= playlist.count(); ++position)
        paths << playlist.fullPath(position);
    return paths;
}

TEST(RelativePlaylistRoundTrip, LinesMadeRelativeBySlxeditNameTheSameFilesAfterAMove)
{
    FixtureFolder home;
    const QString music = home.path() + QStringLiteral("/music");
    const QString a = home.write(QStringLiteral("music/a.mp3"), "a");
    const QString b = home.write(QStringLiteral("music/rock/b é.ogg"), "b");
    const QString elsewhere = home.write(QStringLiteral("other/c.wav"), "c");
    const QString list = home.write(QStringLiteral("music/party.slx"),
                                    (a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n") +
                                     elsewhere + QStringLiteral("\r\n"))
                                        .toUtf8());
    // Baseline: the absolute lines read back exactly as written.
    const QStringList before = readBack(list);
    ASSERT_EQ(before, (QStringList{a, b, elsewhere}));

    slxedit::SlxEditSession session;
    ASSERT_TRUE(session.load(list));
    EXPECT_EQ(session.searchText(), music + QLatin1Char('/'));
    session.deleteSearchText();
    session.normalise();
    ASSERT_TRUE(session.saveTo(list));
    // c.wav lies outside the music folder, so it keeps its absolute path.
    EXPECT_EQ(session.playlistText(),
              QStringLiteral("a.mp3\r\nrock/b é.ogg\r\n") + elsewhere + QStringLiteral("\r\n"));

    EXPECT_EQ(readBack(list), before) << "Sonolux resolves the relative lines to the same files";

    // The playlist and its music move together: the relative lines follow.
    const QString moved = home.path() + QStringLiteral("/usb/music");
    // The target's parent folder is created first, because the rename does not create it.
    QDir().mkpath(home.path() + QStringLiteral("/usb"));
    ASSERT_TRUE(QDir().rename(music, moved));
    // c.wav did not move, so its absolute line still resolves to it.
    EXPECT_EQ(readBack(moved + QStringLiteral("/party.slx")),
              (QStringList{moved + QStringLiteral("/a.mp3"),
                           moved + QStringLiteral("/rock/b é.ogg"), elsewhere}));
}

} // namespace
