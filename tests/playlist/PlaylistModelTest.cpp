// The playlist store: column texts, positions, sorting, moving, removing and
// the engine's bookkeeping that follows the rows.
#include "playlist/ColumnTexts.h"
#include "playlist/Playlist.h"
#include "playlist/TypeIconCache.h"
#include "tests/support/fakes/RecordingPlayback.h"
#include "tests/support/fixtures/PlaylistFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>

#include <utime.h>

namespace sonolux {
namespace {

using test::PlaylistFixture;

// The kilobytes are the bytes divided by 1024 and rounded down, so 1023 gives 0 and 3500 gives 3.
// They are right-aligned in six characters and followed by " k". Numbers wider than six characters
// are not cut, and a negative size, as for an unreadable file, leaves only " k".
TEST(PlaylistColumnTexts, SizeTextPadsTheKilobytesToSixCharacters)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "     0 k"},
        {1023, "     0 k"},
        {1024, "     1 k"},
        {3500, "     3 k"},
        {9 * 1024, "     9 k"},
        {10 * 1024, "    10 k"},
        {999999LL * 1024, "999999 k"},
        {1234567LL * 1024, "1234567 k"},
        {-1, " k"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(PlaylistColumnTexts, DateTextReadsYearFirstAndFallsBackToTheZeroDate)
{
    // The entries' no-date marker is shown as the zero date instead of an empty cell.
    EXPECT_EQ(DateText(PlaylistItem::kNoDate), QStringLiteral("1899/12/30"));
    // Noon UTC keeps the local date the same in every time zone.
    const qint64 noon =
        QDateTime(QDate(2021, 3, 7), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
    // Dates read year/month/day with two-digit month and day, so they also sort correctly as text.
    EXPECT_EQ(DateText(noon), QStringLiteral("2021/03/07"));
}

TEST(PlaylistTypeSlots, OneSlotPerExtensionWhateverItsCaseOrHowManyThereAre)
{
    // The lambda stands in for the type description, so typeText can be checked against "T " plus
    // the extension.
    TypeIconCache types([](const QString& extension) { return QStringLiteral("T ") + extension; });
    const std::uint16_t mp3 = types.slotFor(QStringLiteral("a.mp3"));
    const std::uint16_t ogg = types.slotFor(QStringLiteral("b.ogg"));
    // Different extensions must get different slots.
    EXPECT_NE(mp3, ogg);
    // Interleaved, in every case, and with dots earlier in the name.
    for (const char* name : {"c.MP3", "d.Mp3", "e.f.mp3", "MP3.mp3"})
        EXPECT_EQ(types.slotFor(QString::fromLatin1(name)), mp3) << name;
    EXPECT_EQ(types.slotFor(QStringLiteral("g.OGG")), ogg);
    // "mp" is matched as a whole extension, so it shares nothing with "mp3" but matches its own
    // capitals.
    EXPECT_EQ(types.slotFor(QStringLiteral("h.mp")), types.slotFor(QStringLiteral("i.MP")));
    EXPECT_NE(types.slotFor(QStringLiteral("h.mp")), mp3);
    // No extension and an empty one share the slot without extension.
    EXPECT_EQ(types.slotFor(QStringLiteral("noext")), types.slotFor(QStringLiteral("dot.")));
    // Letters beyond ASCII are lowered too.
    EXPECT_EQ(types.slotFor(QStringLiteral(u"j.ÄB")), types.slotFor(QStringLiteral(u"k.äb")));
    // Past the first few types each extension still finds its own slot again.
    std::vector<std::uint16_t> seen;
    // Forty new extensions are created, then looked up again in reverse order, with a capital E
    // and another stem. This shows the lookup depends neither on case nor on the order of
    // creation.
    for (int i = 0; i < 40; ++i)
        seen.push_back(types.slotFor(QStringLiteral("x.e%1").arg(i)));
    for (int i = 39; i >= 0; --i) {
        EXPECT_EQ(types.slotFor(QStringLiteral("y.E%1").arg(i)), seen[i]) << i;
        // The stored extension is the lower-case form first met, "e7" and not "E7".
        EXPECT_EQ(types.extension(seen[i]), QStringLiteral("e%1").arg(i));
        EXPECT_EQ(types.typeText(seen[i]), QStringLiteral("T e%1").arg(i));
    }
    // The first slot is still found after forty more were added.
    EXPECT_EQ(types.slotFor(QStringLiteral("z.Mp3")), mp3);
}

// \xc4 and \xe4 are the Latin-1 capital and small A with diaeresis, so "e.\xc4g" and "f.\xe4G"
// name one extension in two cases.
TEST(PlaylistTypeSlots, NamesGivenAsBytesFindTheSameSlotsAsNamesGivenAsText)
{
    // Two caches met in the opposite order: the bytes create some slots and
    // find others, interleaved, with letters beyond ASCII and with
    // extensions too long for the byte table.
    const char* names[] = {"a.MP3",
                           "b.ogg",
                           "c.mp3",
                           "noext",
                           "dot.",
                           "d.Mp3",
                           "e.\xc4g",
                           "f.\xe4G",
                           "g.verylongextension",
                           "h.VERYLONGEXTENSION",
                           "i.f.OGG",
                           "j.mid",
                           "k.MP3"};
    // Both caches use the extension itself as the type text, so only the slot lookup differs
    // between them.
    TypeIconCache bytesFirst([](const QString& extension) { return extension; });
    TypeIconCache textFirst([](const QString& extension) { return extension; });
    // textFirst creates every slot from text beforehand, while bytesFirst meets the same names
    // first as bytes.
    for (const char* name : names)
        textFirst.slotFor(QString::fromLatin1(name));
    // In the first round the bytes create bytesFirst's slots; in the second round they must find
    // the same ones again.
    for (int round = 0; round < 2; ++round) {
        for (const char* name : names) {
            const std::uint16_t viaBytes = bytesFirst.slotFor(QLatin1StringView(name));
            // Slot numbers may differ between the two caches, so the extensions behind them are
            // compared instead.
            EXPECT_EQ(bytesFirst.extension(viaBytes),
                      textFirst.extension(textFirst.slotFor(QString::fromLatin1(name))))
                << name;
            // Within one cache, text and bytes for the same name must land on the same slot.
            EXPECT_EQ(bytesFirst.slotFor(QString::fromLatin1(name)), viaBytes) << name;
        }
    }
    // Equal sizes show that neither form made duplicate slots.
    EXPECT_EQ(bytesFirst.size(), textFirst.size());
    // Case folding beyond ASCII also holds when the name arrives as Latin-1 bytes.
    EXPECT_EQ(bytesFirst.slotFor(QLatin1StringView("x.\xc4G")),
              bytesFirst.slotFor(QLatin1StringView("y.\xe4g")));
}

TEST(PlaylistColumnTexts, TypeTextFallsBackToTheWordAndTheExtensionInCapitals)
{
    // An extension with no known type gives the given word followed by the extension in capitals.
    EXPECT_EQ(TypeTextFor(QStringLiteral("zq9x"), QStringLiteral("Fichier ")),
              QStringLiteral("Fichier ZQ9X"));
    // With no extension only the word remains, trailing space included.
    EXPECT_EQ(TypeTextFor(QString(), QStringLiteral("File ")), QStringLiteral("File "));
    // The exact description for mp3 depends on the system's MIME data. The test checks only that
    // the result is not empty and is not the fallback.
    const QString mp3 = TypeTextFor(QStringLiteral("mp3"), QStringLiteral("File "));
    EXPECT_FALSE(mp3.isEmpty());
    EXPECT_NE(mp3, QStringLiteral("File MP3")) << "the MIME database knows MP3 files";
}

// A playlist over real files, with what it asks of playback recorded.
class PlaylistTest : public ::testing::Test
{
protected:
    // Entries A.mp3 ... J.mp3 in that order.
    void addLetters(const QString& letters = QStringLiteral("ABCDEFGHIJ"))
    {
        // Each letter becomes a real file made by the fixture and appended at the end of the list.
        for (const QChar c : letters)
            list.AddPlaylistItem(files.media(QString(c) + QStringLiteral(".mp3")));
    }
    QString order() const
    {
        QString text;
        // Positions run from 1 to count(). Each name up to its first dot is joined, so the list
        // reads as a string such as "ACE".
        for (int p = 1; p <= list.count(); ++p)
            text += list.name(p).left(list.name(p).indexOf(QLatin1Char('.')));
        return text;
    }
    void select(const QString& letters)
    {
        // Letters are turned into 1-based positions in the current order. A letter not in the list
        // gives indexOf -1 + 1 = 0.
        std::vector<int> positions;
        for (const QChar c : letters)
            positions.push_back(order().indexOf(c) + 1);
        list.selectPositions(positions);
    }

    PlaylistFixture files;
    Playlist list;
    test::RecordingPlayback playback;
    // These references give the tests direct access to the recorder's counters of stop calls and
    // transport commands.
    int& closeAllCalls = playback.closeAllCalls;
    std::vector<int>& transport = playback.commands;
};

TEST_F(PlaylistTest, AddPlaylistItemPlacesByOneBasedPosition)
{
    addLetters(QStringLiteral("ABC"));
    // Position 0 inserts before the first entry and returns 1.
    EXPECT_EQ(list.AddPlaylistItem(files.media(QStringLiteral("X.mp3")), 0), 1);
    // Position 3 makes the new entry the third one: X A Y B C.
    EXPECT_EQ(list.AddPlaylistItem(files.media(QStringLiteral("Y.mp3")), 3), 3);
    // 99 is past the end, so the entry is appended as the sixth one.
    EXPECT_EQ(list.AddPlaylistItem(files.media(QStringLiteral("Z.mp3")), 99), 6);
    // Without a position the entry is appended, here as the seventh.
    EXPECT_EQ(list.AddPlaylistItem(files.media(QStringLiteral("W.mp3"))), 7);
    EXPECT_EQ(order(), QStringLiteral("XAYBCZW"));
}

TEST_F(PlaylistTest, EntriesKeepTheCaseOfTheirFolderAndName)
{
    const QString path = files.media(QStringLiteral("Upper Folder/My Song.MP3"), 3500);
    list.AddPlaylistItem(path);
    const PlaylistModel& model = *list.model();
    EXPECT_EQ(model.columnText(0, PlaylistModel::NameColumn), QStringLiteral("My Song.MP3"));
    EXPECT_EQ(model.columnText(0, PlaylistModel::FolderColumn),
              files.path() + QStringLiteral("/Upper Folder/"));
    EXPECT_EQ(model.columnText(0, PlaylistModel::SizeColumn), QStringLiteral("     3 k"));
    EXPECT_EQ(list.fullPath(1), path);
}

TEST_F(PlaylistTest, AnUnreadableFileStillGetsARow)
{
    list.AddPlaylistItem(files.file(QStringLiteral("gone.wav")));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.model()->columnText(0, PlaylistModel::SizeColumn), QStringLiteral(" k"));
    EXPECT_EQ(list.model()->columnText(0, PlaylistModel::DateColumn), QStringLiteral("1899/12/30"));
}

// Moving onto a later row keeps the selected entries in their order. Moving onto an earlier row
// puts them there in reverse: E then G moved onto 2 end up as G, E after A.
TEST_F(PlaylistTest, MovingTheSelectionKeepsOrderDownReversesUpAndClampsTheTarget)
{
    const struct
    {
        const char* selected;
        int target;
        const char* result;
    } cases[] = {
        {"BE", 8, "ACDFGHBEIJ"},  // towards the end: relative order kept
        {"EG", 2, "AGEBCDFHIJ"},  // towards the top: reverse order
        {"A", 10, "BCDEFGHIJA"},  // last position
        {"IJ", 99, "ABCDEFGHIJ"}, // past the end: nothing is lost
        {"C", 0, "CABDEFGHIJ"},   // position 0 counts as 1
        {"", 5, "ABCDEFGHIJ"},    // nothing selected
    };
    // Each case starts again from an empty list with the ten letters.
    for (const auto& c : cases) {
        list.clear();
        addLetters();
        select(QString::fromLatin1(c.selected));
        list.MovePlaylistSelection(c.target);
        EXPECT_EQ(order(), QString::fromLatin1(c.result)) << c.selected << " onto " << c.target;
        // A move always leaves nothing selected.
        EXPECT_TRUE(list.selectedPositions().empty());
    }
}

TEST_F(PlaylistTest, TheActiveEntryKeepsItsKeyWhenMovedAndTheEngineFollows)
{
    addLetters();
    list.setActivePosition(5); // E
    // CurrentIndex is the engine's position of the playing entry. After E moves from 5 to 8, both
    // the active position and CurrentIndex must read 8.
    list.CurrentIndex = 5;
    // The spy is attached before the move so it records the resynchronisation the move causes.
    QSignalSpy resync(&list, &Playlist::currentIndexResynchronised);
    select(QStringLiteral("BE"));
    list.MovePlaylistSelection(8);
    EXPECT_EQ(list.activePosition(), 8);
    EXPECT_EQ(list.name(8), QStringLiteral("E.mp3"));
    EXPECT_EQ(list.CurrentIndex, 8);
    EXPECT_FALSE(resync.isEmpty());
}

// Sizes compare as their padded text. "     9 k" sorts before "    10 k" because at the first
// differing character a space comes before '1', and "    10 k" before "   100 k" the same way.
TEST_F(PlaylistTest, SortingBySizeUsesThePaddedTextSoNineKilobytesComeFirst)
{
    list.AddPlaylistItem(files.media(QStringLiteral("ten.wav"), 10 * 1024));
    list.AddPlaylistItem(files.media(QStringLiteral("nine.wav"), 9 * 1024));
    list.AddPlaylistItem(files.media(QStringLiteral("hundred.wav"), 100 * 1024));
    // With sorting off, choosing a key only stores it.
    list.setSortKey(SortState::BySize);
    EXPECT_EQ(order(), QStringLiteral("tenninehundred")) << "sorting is off: nothing moves";
    list.setSorted(true);
    EXPECT_EQ(order(), QStringLiteral("nine"
                                      "ten"
                                      "hundred"));
    // Changing the order while sorting is on re-sorts at once.
    list.setSortOrder(SortState::Descending);
    EXPECT_EQ(order(), QStringLiteral("hundred"
                                      "ten"
                                      "nine"));
}

// Names compare without case, so a.mp3 comes before B.mp3. The three x.mp3 entries stay in
// insertion order b, c, d in both directions, which shows the sort is stable.
TEST_F(PlaylistTest, SortingIgnoresCaseAndKeepsEqualKeysInTheirOrder)
{
    for (const char* name : {"b/x.mp3", "a/B.mp3", "c/x.mp3", "a/a.mp3", "d/X.mp3"})
        list.AddPlaylistItem(files.media(QString::fromLatin1(name)));
    list.setSorted(true);
    QStringList folders;
    for (int p = 1; p <= list.count(); ++p)
        folders << list.fullPath(p).mid(files.path().size() + 1);
    EXPECT_EQ(folders, QStringList({"a/a.mp3", "a/B.mp3", "b/x.mp3", "c/x.mp3", "d/X.mp3"}));
    list.setSortOrder(SortState::Descending);
    folders.clear();
    for (int p = 1; p <= list.count(); ++p)
        folders << list.fullPath(p).mid(files.path().size() + 1);
    // Equal names keep their order in a descending sort as well.
    EXPECT_EQ(folders, QStringList({"b/x.mp3", "c/x.mp3", "d/X.mp3", "a/B.mp3", "a/a.mp3"}));
}

// Clicking the column of the current key, here name, flips the order. While sorting is off, the
// rows stay where they are.
TEST_F(PlaylistTest, HeaderClicksOnlyStoreKeyAndOrderWhileSortingIsOff)
{
    addLetters(QStringLiteral("CAB"));
    list.headerClicked(1); // the current key: flips the order
    EXPECT_EQ(list.sortState().key, SortState::ByName);
    EXPECT_EQ(list.sortState().order, SortState::Descending);
    EXPECT_EQ(order(), QStringLiteral("CAB"));
    // Turning sorting on applies the descending order stored before, so CAB becomes CBA.
    list.toggleSortNot(); // sorting on: the stored order applies
    EXPECT_TRUE(list.sortState().sorted);
    EXPECT_EQ(order(), QStringLiteral("CBA"));
    // A click on another column switches the key to size but keeps the descending order.
    list.headerClicked(3); // another key: the order stays
    EXPECT_EQ(list.sortState().key, SortState::BySize);
    EXPECT_EQ(list.sortState().order, SortState::Descending);
    list.toggleSortNot();
    EXPECT_FALSE(list.sortState().sorted);
}

// D is playing at position 1 and C is selected at 2. After the sort D is at 4 and C at 3, and both
// the engine index and the selection must follow.
TEST_F(PlaylistTest, SortingCarriesTheSelectionAndResynchronisesTheEngine)
{
    addLetters(QStringLiteral("DCBA"));
    list.setActivePosition(1); // D
    list.CurrentIndex = 1;
    select(QStringLiteral("C"));
    list.setSorted(true);
    EXPECT_EQ(order(), QStringLiteral("ABCD"));
    EXPECT_EQ(list.CurrentIndex, 4);
    EXPECT_EQ(list.selectedPositions(), std::vector<int>({3}));
}

// While sorted, the position argument is ignored: "e" still goes between D and F, as the case is
// ignored, and is reported at 3.
TEST_F(PlaylistTest, NewEntriesTakeTheirSortedPlaceWhileSortingIsOn)
{
    addLetters(QStringLiteral("BDF"));
    list.setSorted(true);
    EXPECT_EQ(list.AddPlaylistItem(files.media(QStringLiteral("e.mp3")), 1), 3);
    EXPECT_EQ(list.AddPlaylistItem(files.media(QStringLiteral("A.mp3"))), 1);
    EXPECT_EQ(order(), QStringLiteral("ABDeF"));
}

TEST_F(PlaylistTest, InsertingBeforeThePlayingEntryKeepsTheEngineOnIt)
{
    addLetters(QStringLiteral("ABC"));
    list.setActivePosition(2);
    list.CurrentIndex = 2;
    // Inserting at 1 pushes the playing B from 2 to 3, and CurrentIndex must move with it.
    list.AddPlaylistItem(files.media(QStringLiteral("Z.mp3")), 1);
    EXPECT_EQ(list.CurrentIndex, 3);
}

// D is the playing entry at 4 and is among the removed rows. The engine is stopped once, the path
// is cleared, the index returns to 1, and one title reset is requested.
TEST_F(PlaylistTest, RemovingTheSelectionWithThePlayingEntryStopsTheEngine)
{
    addLetters(QStringLiteral("ABCDE"));
    list.setActivePosition(4);
    list.CurrentIndex = 4;
    list.CurrentPath = list.fullPath(4);
    QSignalSpy reset(&list, &Playlist::titleResetRequested);
    select(QStringLiteral("BD"));
    list.RemovePlaylistSelection();
    EXPECT_EQ(order(), QStringLiteral("ACE"));
    EXPECT_EQ(closeAllCalls, 1);
    EXPECT_TRUE(list.CurrentPath.isEmpty());
    EXPECT_EQ(list.CurrentIndex, 1);
    EXPECT_EQ(reset.count(), 1);
}

// Two rows removed before D move it from 4 to 2 without stopping the engine, and the path at the
// new index is still the open file.
TEST_F(PlaylistTest, RemovingEntriesBeforeThePlayingEntryKeepsTheEngineOnIt)
{
    addLetters(QStringLiteral("ABCDE"));
    list.setActivePosition(4);
    list.CurrentIndex = 4;
    list.CurrentPath = list.fullPath(4);
    select(QStringLiteral("AB"));
    list.RemovePlaylistSelection();
    EXPECT_EQ(closeAllCalls, 0);
    EXPECT_EQ(list.CurrentIndex, 2);
    EXPECT_EQ(list.fullPath(list.CurrentIndex), list.CurrentPath);
}

// A single entry is removed even with no selection. Two unselected entries stay.
TEST_F(PlaylistTest, ALoneEntryIsRemovedEvenWhenNotSelected)
{
    addLetters(QStringLiteral("A"));
    list.RemovePlaylistSelection();
    EXPECT_EQ(list.count(), 0);
    addLetters(QStringLiteral("AB"));
    list.RemovePlaylistSelection(); // two entries, nothing selected
    EXPECT_EQ(list.count(), 2);
}

// One thousand rows of the same file, with the odd ones removed. The active last row keeps its
// place after 500 removals and ends at position 500.
TEST_F(PlaylistTest, RemovingAScatteredSelectionOfALongList)
{
    const QString file = files.media(QStringLiteral("same.mp3"));
    std::vector<int> odd;
    for (int p = 1; p <= 1000; ++p) {
        list.AddPlaylistItem(file);
        if (p % 2)
            odd.push_back(p);
    }
    list.setActivePosition(1000);
    list.selectPositions(odd);
    list.RemovePlaylistSelection();
    EXPECT_EQ(list.count(), 500);
    EXPECT_EQ(list.CurrentIndex, 500);
}

// The active entry is also the one the engine has open, so removing it stops the engine and resets
// CurrentPath and CurrentIndex as clearing the list does.
TEST_F(PlaylistTest, RemoveCurrentEntryForgetsTheEntryTheEngineHasOpen)
{
    addLetters(QStringLiteral("ABC"));
    list.setActivePosition(2);
    list.CurrentPath = list.fullPath(2);
    list.CurrentIndex = 2;
    list.RemoveCurrentEntry();
    EXPECT_EQ(order(), QStringLiteral("AC"));
    EXPECT_EQ(closeAllCalls, 1);
    EXPECT_TRUE(list.CurrentPath.isEmpty());
    EXPECT_EQ(list.CurrentIndex, 1);

    // A current file deleted meanwhile: nothing but the stop.
    list.setActivePosition(1);
    list.CurrentPath = list.fullPath(1);
    list.CurrentIndex = 1;
    // The open file is deleted from disk first. Both rows then stay, and CurrentPath keeps its
    // value.
    ASSERT_TRUE(QFile::remove(list.CurrentPath));
    list.RemoveCurrentEntry();
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.CurrentPath.isEmpty());
}

// The match ignores case and returns the 1-based position of the first name that begins with the
// text, or 0 when none does. "rocka" skips Rock.mp3 and finds the third entry.
TEST_F(PlaylistTest, FindLooksForTheFirstNameBeginningWithTheText)
{
    for (const char* name : {"Rock.mp3", "pop.mp3", "rockabilly.mp3"})
        list.AddPlaylistItem(files.media(QString::fromLatin1(name)));
    EXPECT_EQ(list.findByNamePrefix(QStringLiteral("ROCK")), 1);
    EXPECT_EQ(list.findByNamePrefix(QStringLiteral("rocka")), 3);
    EXPECT_EQ(list.findByNamePrefix(QStringLiteral("jazz")), 0);
}

TEST_F(PlaylistTest, DoubleClickMakesTheEntryCurrentAndPlays)
{
    addLetters(QStringLiteral("ABC"));
    list.setActivePosition(1);
    // Playing a position clears the active marker to 0, points CurrentIndex and CurrentPath at
    // that row, and sends one transport command, recorded as 2.
    list.playPosition(3);
    EXPECT_EQ(list.activePosition(), 0);
    EXPECT_EQ(list.CurrentIndex, 3);
    EXPECT_EQ(list.CurrentPath, list.fullPath(3));
    EXPECT_EQ(transport, std::vector<int>({2}));
}

TEST_F(PlaylistTest, NewEmptiesTheListAndForgetsTheCurrentEntry)
{
    addLetters(QStringLiteral("ABC"));
    list.CurrentPath = list.fullPath(2);
    list.CurrentIndex = 2;
    // Clearing the list leaves CurrentIndex at 1, not 0, and empties CurrentPath.
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.CurrentPath.isEmpty());
    EXPECT_EQ(list.CurrentIndex, 1);
}

} // namespace
} // namespace sonolux
