/*
 * Runs each karaoke file writer under KillTest, which kills or starves the write and then checks
 * what is left on disk. For every writer a fresh temporary folder first gets the old bytes through
 * put, then the writer rewrites Ma chanson.kok. The check accepts a run only if OldOrNew finds the
 * old or the new bytes and, after RemoveLeftoverSaveFiles, nothing but that file remains. The
 * three writers cover a full synchronisation file with its tag, a tag-only rewrite that must keep
 * the old syllable array, and an LRC file.
 */
#include "karaoke/KaraokeSong.h"
#include "karaoke/KaraokeSongLoader.h"
#include "karaoke/LrcFile.h"
#include "karaoke/SyncFile.h"
#include "karaoke/SyncFileTag.h"
#include "platform/SafeSaveFile.h"
#include "tags/TagBlock.h"
#include "tests/support/KillTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::karaoke;
using sonolux::test::KillTest;
using sonolux::test::OldOrNew;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

SyncFile song(int syllables, qint32 step)
{
    QVector<SyncEntry> entries;
    // Times rise by step from 1000 ms, and every eighth syllable (k = 7, 15, ...) ends its line
    // with a slash while the rest end with a space, so song(300, 400) spans 1000 to 120600 ms.
    for (int k = 0; k < syllables; ++k)
        entries.push_back({1000 + step * k, k % 8 == 7 ? QStringLiteral("la/") : "la "});
    SyncFile t;
    t.SetSyllables(entries);
    return t;
}

// Beside the file, after a run and the next save's tidying, only the file.
QString nothingLeftBeside(const QString& path)
{
    // Does the tidying the next save would do before listing, so leftovers that this removes do
    // not count as failures.
    RemoveLeftoverSaveFiles(path);
    // Hidden and system entries are listed too, so a temporary file left with either attribute is
    // still caught.
    const QStringList entries = QFileInfo(path).absoluteDir().entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // An empty string means success, the form the KillTest check below expects.
    return entries == QStringList{QFileInfo(path).fileName()}
               ? QString()
               : QStringLiteral("left beside the file: ") + entries.join(QLatin1Char(' '));
}

// The writers of the karaoke maker's files, killed at every system call, at
// random moments and cut off by a full disk: each run leaves the old file or
// the new one, whole, tag included, and nothing the next save does not tidy.
struct Writer
{
    const char* what;
    QByteArray before;
    QByteArray after;
    std::function<bool(const QString&)> write;
};

} // namespace

TEST(KaraokeWriters, AKilledWriteLeavesTheOldFileOrTheNewOne)
{
    const QByteArray oldTag = BuildTagBlock("Vieux titre", "Vieil auteur", "", "", "", "Pop");
    const QByteArray newTag = BuildTagBlock("Nouveau titre", "Auteur", "Album", "2024", "", "Rock");
    const SyncFile oldSong = song(300, 400);
    const SyncFile newSong = song(420, 350);
    KaraokeSong lrcOld = SongFromSyncFile(oldSong);
    KaraokeSong lrcNew = SongFromSyncFile(newSong);
    // The new LRC text also differs in its title, not only in its timings.
    lrcNew.Title = QStringLiteral("Nouveau titre");

    // The tag-only writer's expected result keeps the old array and swaps only the tag, so any
    // damage to the syllables shows up as a wrong file.
    const Writer writers[] = {
        {"the synchronisation file with its tag", oldSong.Serialize() + oldTag,
         newSong.Serialize() + newTag,
         [newSong, newTag](const QString& path) {
             // Works on a copy because newSong, captured by value, is const inside this lambda.
             SyncFile t = newSong;
             return t.WriteSyncFile(path, newTag);
         }},
        {"the synchronisation file's information", oldSong.Serialize() + oldTag,
         oldSong.Serialize() + newTag,
         [newTag](const QString& path) { return WriteSyncFileTag(path, newTag); }},
        {"an LRC file", WriteLrc(lrcOld).toUtf8(), WriteLrc(lrcNew).toUtf8(),
         [lrcNew](const QString& path) { return WriteLrcFile(path, lrcNew); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        // A fresh folder per writer keeps one writer's leftovers out of the next writer's listing.
        QTemporaryDir dir;
        const QString path = dir.filePath("Ma chanson.kok");
        const auto oldOrNew = OldOrNew(path, w.before, w.after);
        KillTest test([&] { put(path, w.before); }, [&] { return w.write(path); },
                      [&](test::RunEnd end) {
                          const QString wrong = oldOrNew(end);
                          // The leftover check runs only when the file itself is right, so each
                          // failure reports one fault.
                          return wrong.isEmpty() ? nothingLeftBeside(path) : wrong;
                      });
        const auto none = [](const QStringList& failures) {
            EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        };
        // Killing at each system call needs call tracing, which the platform may lack; the random
        // and file-size runs go in either case.
        if (KillTest::canTraceSystemCalls())
            none(test.killAtEverySystemCall());
        none(test.killAtRandomMoments(150, 24));
        none(test.limitFileSize(test::SizeLimits(0, w.after.size() + 1, 60)));
    }
}
