/*
 * Checks the synchronisation file format and the helpers built on it. The tests cover writing and
 * reading a table byte for byte, its size limit, path and read errors, the mark IsSyncFile looks
 * for, splitting lyrics into syllables and joining them back, and the search for a song's file.
 * The helpers readAll, writeAll and table prepare files and tables, and each test works in its own
 * temporary folder. Syllables sit at Entries()[1] to Entries()[Count()], with an empty SyncEntry
 * after the last.
 */
#include "karaoke/SyncFile.h"
#include "karaoke/Syllables.h"
#include "karaoke/SyncFileLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sonolux::karaoke;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file reads as empty, so a size or content check on it fails instead of the
    // test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

SyncFile table(const QVector<SyncEntry>& syllables)
{
    SyncFile t;
    t.SetSyllables(syllables);
    return t;
}

} // namespace

TEST(SyncFile, LayoutByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.kok");
    // The last entry has time -1 and the text "/", so a negative time and a lone slash must both
    // survive the round trip.
    SyncFile t = table({{1000, "Hel"}, {1500, QStringLiteral("lé ")}, {-1, "/"}});
    ASSERT_TRUE(t.WriteSyncFile(path));
    const QByteArray expected = QByteArray("\x01\x00"
                                           "\x05\x00\x00\x00"
                                           "\x00\x00\x00\x00",
                                           10) +
                                QByteArray("\x03\x00\x00\x00"
                                           "\x03\x00"
                                           "KDT",
                                           9) +
                                QByteArray("\xE8\x03\x00\x00"
                                           "\x03\x00"
                                           "Hel",
                                           9) +
                                QByteArray("\xDC\x05\x00\x00"
                                           "\x03\x00"
                                           "l\xE9 ",
                                           9) +
                                QByteArray("\xFF\xFF\xFF\xFF"
                                           "\x01\x00"
                                           "/",
                                           7) +
                                QByteArray(6, '\0');
    // Compares hex strings so a failure prints both byte runs in readable form.
    EXPECT_EQ(readAll(path).toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(IsSyncFile(path));

    SyncFile back;
    ASSERT_TRUE(back.ReadSyncFile(path));
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Entries(), t.Entries());

    // A tag block after the array does not disturb reading.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Appends 128 bytes, "TAG" and 125 filler bytes, after the closing record; reading must stop
    // at the end of the array and give the same entries.
    f.write(QByteArray("TAG") + QByteArray(125, 'x'));
    f.close();
    SyncFile tagged;
    ASSERT_TRUE(tagged.ReadSyncFile(path));
    EXPECT_EQ(tagged.Entries(), t.Entries());
}

TEST(SyncFile, ArrayLimitOf32767Bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.kok");
    // Header 10 + "KDT" record 9 + closing record 6 leave 32742 bytes: 3638
    // three-byte syllables of 9 bytes each fill them up to 32767 exactly.
    QVector<SyncEntry> fits(3638, SyncEntry{0, "abc"});
    SyncFile t = table(fits);
    ASSERT_TRUE(t.WriteSyncFile(path));
    EXPECT_EQ(readAll(path).size(), 32767);
    SyncFile back;
    ASSERT_TRUE(back.ReadSyncFile(path));
    EXPECT_EQ(back.Count(), 3638);

    fits.push_back({0, "a"}); // seven bytes more
    SyncFile tooBig = table(fits);
    // 32767 + 7 = 32774 bytes is over the limit, so the whole write fails.
    EXPECT_FALSE(tooBig.WriteSyncFile(path));
    EXPECT_EQ(tooBig.LastError(), QStringLiteral("problème pendant la sauvegarde du fichier kok"));
    EXPECT_EQ(readAll(path).size(), 32767) << "a failed write leaves the old file";
}

TEST(SyncFile, PathsAndErrorTexts)
{
    QTemporaryDir dir;
    SyncFile t = table({{5, "x"}});
    // An empty name fails for reading and for writing; only the read's error text is checked here.
    EXPECT_FALSE(t.ReadSyncFile(QString()));
    EXPECT_EQ(t.LastError(), QStringLiteral("nom de fichier vide"));
    EXPECT_FALSE(t.WriteSyncFile(QString()));

    // A missing file is not an error and leaves the table alone.
    EXPECT_TRUE(t.ReadSyncFile(dir.filePath("missing.kok")));
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Entries()[1], (SyncEntry{5, "x"}));

    // A folder that does not exist makes the write fail with the save error, not the empty-name
    // one.
    EXPECT_FALSE(t.WriteSyncFile(dir.filePath("no/such/folder/x.kok")));
    EXPECT_EQ(t.LastError(), QStringLiteral("problème pendant la sauvegarde du fichier kok"));
}

TEST(SyncFile, DamagedAndHostileFilesFailWithTheReadError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.kok");
    // good is 10 + 9 + 8 + 8 + 6 = 41 bytes: header, the KDT record, two records with two-letter
    // texts, and the closing record.
    const QByteArray good = table({{10, "ab"}, {20, "cd"}}).Serialize();
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    QVector<Case> cases;
    // Every truncation that cuts into the n syllable records.
    for (qsizetype n = 0; n < good.size() - 6; ++n)
        cases.push_back({"truncated", good.left(n)});
    // The four bytes after the 10-byte header hold the record count; these make it huge but still
    // positive.
    QByteArray hugeCount = good;
    hugeCount[10] = char(0xFF), hugeCount[11] = char(0xFF), hugeCount[12] = char(0xFF),
    hugeCount[13] = char(0x7F);
    cases.push_back({"count of two billion", hugeCount});
    QByteArray negative = good;
    // Setting the top bit of the count's last byte makes the count negative.
    negative[13] = char(0x80);
    cases.push_back({"negative count", negative});
    QByteArray longText = good;
    // 10 + 9 + 4 skips the header, the KDT record and the first syllable's 4-byte time, landing on
    // its 2-byte text length, which is set far past the 41-byte file.
    longText[10 + 9 + 4] = char(0xFF), longText[10 + 9 + 5] = char(0xFF);
    cases.push_back({"text length beyond the file", longText});

    for (const Case& c : cases) {
        writeAll(path, c.bytes);
        // Each case starts from a one-syllable table, so the last check proves that a failed read
        // leaves the table as it was.
        SyncFile t = table({{7, "kept"}});
        EXPECT_FALSE(t.ReadSyncFile(path)) << c.what << " " << c.bytes.size();
        EXPECT_EQ(t.LastError(), QStringLiteral("erreur dans la lecture du fichier kok")) << c.what;
        EXPECT_EQ(t.Entries()[1], (SyncEntry{7, "kept"})) << c.what;
    }
}

TEST(SyncFile, IsSyncFileLooksForTheMarkOnly)
{
    QTemporaryDir dir;
    struct Case
    {
        QByteArray bytes;
        bool kdt;
    };
    // An empty table still writes the KDT record, so its file carries the mark.
    const QByteArray good = table({}).Serialize();
    QByteArray other = good;
    // Offset 16 is the mark's first letter: 10 header bytes, then the record's 4-byte time and
    // 2-byte length.
    other[10 + 6] = 'M';
    // good.left(18) holds only two of the mark's three letters, and an empty file holds none.
    const Case cases[] = {
        {good, true}, {other, false}, {good.left(18), false}, {QByteArray(), false}};
    for (const Case& c : cases) {
        const QString path = dir.filePath("x.kok");
        writeAll(path, c.bytes);
        EXPECT_EQ(IsSyncFile(path), c.kdt) << c.bytes.toHex().constData();
    }
    EXPECT_FALSE(IsSyncFile(dir.filePath("missing.kok")));
}

TEST(Syllables, SplitAndJoinBack)
{
    struct Case
    {
        QString text;
        QStringList syllables;
        QString joined;
    };
    const QString m = QString(kSyllableMark);
    // Splitting drops the mark between syllables, ends the last syllable of a line with a slash,
    // keeps a space on the syllable before it and makes a second space its own syllable, and gives
    // an empty line a lone slash; joining ends lines with CRLF, so the LF-only text comes back
    // with \r\n.
    const Case cases[] = {
        {"KA" + m + "RA" + m + "O" + m + "KE\r\ngo",
         {"KA", "RA", "O", "KE/", "go"},
         "KA" + m + "RA" + m + "O" + m + "KE\r\ngo"},
        {"a  b", {"a ", " ", "b"}, "a  b"},
        {"la la\r\n\r\nlu", {"la ", "la/", "/", "lu"}, "la la\r\n\r\nlu"},
        // Line feeds alone, as an editor here gives them.
        {"do" + m + "re\nmi", {"do", "re/", "mi"}, "do" + m + "re\r\nmi"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        // Each split replaces the table's old entry, and every new entry has time 0.
        SyncFile t = table({{9, "old"}});
        EXPECT_EQ(SplitSyllables(c.text, t), c.syllables) << c.text.toStdString();
        ASSERT_EQ(t.Count(), c.syllables.size());
        for (int k = 1; k <= t.Count(); ++k)
            EXPECT_EQ(t.Entries()[k], (SyncEntry{0, c.syllables[k - 1]}));
        EXPECT_EQ(t.Entries().last(), SyncEntry{});
        EXPECT_EQ(JoinSyllables(t), c.joined) << c.text.toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("song.kok");
    SyncFile written;
    SplitSyllables("KA" + m + "RA\r\ngo", written);
    ASSERT_TRUE(written.WriteSyncFile(path));
    SyncFile read;
    // This overload reads the file into read before joining, so the text survives a round trip
    // through disk.
    EXPECT_EQ(JoinSyllables(path, read), "KA" + m + "RA\r\ngo");
    EXPECT_EQ(read.Count(), 3);
}

TEST(FindSyncFile, LyricsFolderFirstThenTheTrackFolderAndTheKinds)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("lyrics");
    QDir(dir.path()).mkpath("music");
    const QString lyrics = dir.filePath("lyrics");
    const QString track = dir.filePath("music/Song.v2.mp3");
    const QString inLyrics = lyrics + "/Song.v2.kok";
    const QString beside = dir.filePath("music/Song.v2.kok");
    const QByteArray kdt = table({{1, "a"}}).Serialize();
    QByteArray mp3 = kdt;
    // Changing the mark's first letter gives a file that is not KDT; FindSyncFile still picks it
    // up and reports kind MP3.
    mp3[16] = 'X';

    struct Case
    {
        const char* what;
        QByteArray lyricsFile; // empty: no file; "\0": an empty file
        QByteArray besideFile;
        QString path;
        QString kind;
    };
    const Case cases[] = {
        {"both: the lyrics folder wins", kdt, mp3, inLyrics, "KDT"},
        {"only beside the track", {}, kdt, beside, "KDT"},
        {"other kind", mp3, {}, inLyrics, "MP3"},
        {"an empty file does not count", QByteArray("\0", 1), kdt, beside, "KDT"},
        {"none: the track itself", {}, {}, track, ""},
    };
    for (const Case& c : cases) {
        // Both candidate files are removed first, so each case sees only its own files.
        QFile::remove(inLyrics);
        QFile::remove(beside);
        // A single NUL byte stands for an empty file, since an empty QByteArray already means no
        // file at all.
        if (!c.lyricsFile.isEmpty())
            writeAll(inLyrics, c.lyricsFile == QByteArray("\0", 1) ? QByteArray() : c.lyricsFile);
        if (!c.besideFile.isEmpty())
            writeAll(beside, c.besideFile);
        // The lyrics folder is searched before the track's folder; with no file in either, the
        // track's own path comes back with an empty kind.
        const SyncFileLocation found = FindSyncFile(track, lyrics);
        EXPECT_EQ(found.Path, c.path) << c.what;
        EXPECT_EQ(found.Kind, c.kind) << c.what;
    }
    // Only the last extension is stripped and its dot stays, so Song.v2.mp3 gives Song.v2., the
    // stem that the .kok names above share.
    EXPECT_EQ(TrackBaseName("/a/b/Song.v2.mp3"), "Song.v2.");
}
