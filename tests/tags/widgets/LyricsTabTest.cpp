#include "tags/widgets/LyricsTab.h"
#include "tags/LyricsLookup.h"
#include "tags/rtf/RtfReader.h"
#include "tags/widgets/PropertiesPanel.h"
#include "tests/tags/widgets/FakeTrackInfo.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "tests/support/KillTest.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/tags/TaggedFileParts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QThreadPool>

namespace sonolux {
namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A lyrics tab over one track, with dialogs that answer as told.
struct TabRig
{
    test::FixtureFolder dir;
    QString path;
    QString display;
    QString kind = QStringLiteral("mp3dll");
    QStringList notices;
    QStringList warnings;
    QStringList hints;
    bool yes = true;
    bool opens = true;
    bool closed = false;
    QString opened;
    test::FakeTrackInfo port;
    LyricsTab* tab = nullptr;
    PropertiesPanel* panel = nullptr;

    explicit TabRig(const QString& name, const QByteArray& bytes)
    {
        path = dir.write(name, bytes);
        display = name;
        port.currentPathIs = [this] { return path; };
        port.deviceKindIs = [this] { return kind; };
        port.displayNameIs = [this] { return display; };
        port.displayNameSet = [this](const QString& d) { display = d; };
        port.entryTextIs = [] { return QStringLiteral("Track03.cda"); };
        port.playlistEmptyIs = [] { return false; };
        port.closedMedia = [this] { closed = true; };
        port.hinted = [this](const QString& h) { hints << h; };
        port.cdSectionIs = [] { return QStringLiteral("FF"); };
        port.cdTrackCountIs = [] { return 5; };
        port.cdTrackIs = [] { return 3; };
        const CdDatabaseFile db(dir.file(QStringLiteral("cdplayer.ini")));
        panel = new PropertiesPanel(port, db);
        tab = new LyricsTab(port, db, panel);
        LyricsDialogs d;
        d.askYesNo = [this](const QString& q, const QString&) {
            notices << q;
            return yes;
        };
        d.notify = [this](const QString& t) { notices << t; };
        d.prompt = [](QWidget*, const QString&, const QString&, const QString&) {
            return std::optional<QString>(QStringLiteral("Typed"));
        };
        d.warn = [this](const QString& t) { warnings << t; };
        d.openDocument = [this](const QString& p) {
            opened = p;
            return opens;
        };
        tab->setDialogs(d);
    }
    ~TabRig()
    {
        delete tab;
        delete panel;
    }
};

TEST(LyricsTab, ShowsTheTracksLyricsAndSavesThemWithTheirFormatting)
{
    TabRig rig(QStringLiteral("Chanson.mp3"), test::AudioBody(1000) +
                                                  test::Lyrics3Block("Premier couplet\r\nRefrain") +
                                                  test::RawTag("T", "", "", "", "", 0));
    rig.tab->RefreshLyrics();
    EXPECT_EQ(rig.tab->rtfKarak()->toPlainText(), QStringLiteral("Premier couplet\nRefrain"));
    // Lyrics without formatting of their own are centred.
    EXPECT_EQ(rig.tab->rtfKarak()->document()->begin().blockFormat().alignment() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    // The work file holds what the box shows.
    EXPECT_TRUE(LooksLikeRtf(contents(TempFolder() + QStringLiteral("temp.rtf"))));

    // Bold on the first line, then saved with button 3 after the question.
    QTextCursor c(rig.tab->rtfKarak()->document());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    rig.tab->rtfKarak()->setTextCursor(c);
    rig.tab->styleLyrics(0);
    rig.tab->runButton(3);
    ASSERT_EQ(rig.notices.size(), 1);
    EXPECT_TRUE(rig.notices[0].endsWith(QStringLiteral("Chanson.mp3 ?")));
    const QString saved = ProgramFolder() + QStringLiteral("lyrics/Chanson.rtf");
    const RichTextDocument doc = ReadRtf(contents(saved));
    ASSERT_EQ(doc.paragraphs.size(), 2);
    EXPECT_TRUE(doc.paragraphs[0].runs[0].format.bold);
    EXPECT_FALSE(doc.paragraphs[1].runs[0].format.bold);
    EXPECT_FALSE(rig.closed); // button 3 leaves the media open

    // The lyrics folder's file now wins, formatting and all.
    rig.tab->rtfKarak()->clear();
    rig.tab->RefreshLyrics();
    EXPECT_EQ(rig.tab->rtfKarak()->toPlainText(), QStringLiteral("Premier couplet\nRefrain"));
    QTextCursor first(rig.tab->rtfKarak()->document());
    first.setPosition(1);
    EXPECT_GE(first.charFormat().fontWeight(), QFont::DemiBold);

    // Button 1 closes the media, saves and opens the file.
    rig.tab->runButton(1);
    EXPECT_TRUE(rig.closed);
    EXPECT_EQ(rig.opened, saved);
    QFile::remove(saved);
}

// "New lyrics" on a track without any: the box becomes the editor, and the
// not-found text never becomes the track's lyrics file, whichever button.
TEST(LyricsTab, TheNotFoundTextIsNeverSavedAsLyrics)
{
    TabRig rig(QStringLiteral("Nothing.mp3"), test::AudioBody(1000));
    const QString saved = ProgramFolder() + QStringLiteral("lyrics/Nothing.rtf");
    rig.tab->RefreshLyrics();
    ASSERT_TRUE(rig.tab->showsPlaceholder());

    rig.tab->runButton(1);
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_TRUE(rig.opened.isEmpty());
    EXPECT_TRUE(rig.tab->rtfKarak()->toPlainText().isEmpty());
    EXPECT_EQ(rig.hints.size(), 1);

    rig.tab->RefreshLyrics();
    rig.tab->runButton(3);
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(rig.warnings.size(), 1);

    // Typed lyrics are saved and opened; a desktop without a program for
    // RTF files says so, the lyrics kept in the box.
    rig.tab->rtfKarak()->setPlainText(QStringLiteral("My new song"));
    rig.opens = false;
    rig.tab->runButton(1);
    EXPECT_EQ(rig.opened, saved);
    EXPECT_EQ(ReadRtf(contents(saved)).paragraphs.value(0).runs.value(0).text,
              QStringLiteral("My new song"));
    ASSERT_EQ(rig.warnings.size(), 2);
    EXPECT_TRUE(rig.warnings[1].contains(saved));
    EXPECT_EQ(rig.tab->rtfKarak()->toPlainText(), QStringLiteral("My new song"));
    QFile::remove(saved);
}

// A save that fails says where and keeps the lyrics in the box.
TEST(LyricsTab, AFailedSaveSaysSoAndKeepsTheText)
{
    TabRig rig(QStringLiteral("Blocked.mp3"), test::AudioBody(1000));
    const QString target = ProgramFolder() + QStringLiteral("lyrics/Blocked.rtf");
    // A folder where the file should go: no save can replace it, not even root's.
    ASSERT_TRUE(QDir().mkpath(target));
    rig.tab->rtfKarak()->setPlainText(QStringLiteral("Words to keep"));
    for (const int button : {3, 1}) {
        rig.warnings.clear();
        rig.opened.clear();
        rig.tab->runButton(button);
        ASSERT_EQ(rig.warnings.size(), 1) << button;
        EXPECT_TRUE(rig.warnings[0].contains(target)) << button;
        EXPECT_TRUE(rig.opened.isEmpty()) << button;
        EXPECT_EQ(rig.tab->rtfKarak()->toPlainText(), QStringLiteral("Words to keep"));
    }
    QDir(target).removeRecursively();
}

// The lyrics file is replaced whole: killed anywhere, or stopped by a full
// disk, the save leaves the old file or the new one.
TEST(LyricsTab, ASaveKilledAnywhereLeavesTheOldFileOrTheNew)
{
    TabRig rig(QStringLiteral("Killed.mp3"), test::AudioBody(1000));
    const QString saved = ProgramFolder() + QStringLiteral("lyrics/Killed.rtf");
    rig.tab->rtfKarak()->setPlainText(QStringLiteral("Old words"));
    ASSERT_EQ(rig.tab->saveLyrics(), saved);
    const QByteArray before = contents(saved);
    rig.tab->rtfKarak()->setPlainText(QStringLiteral("New words, many of them\n").repeated(300));
    ASSERT_EQ(rig.tab->saveLyrics(), saved);
    const QByteArray after = contents(saved);

    test::KillTest kill(
        [&] {
            test::RemoveTemporaryFilesOf(saved);
            QFile out(saved);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(before);
        },
        [&] { return !rig.tab->saveLyrics().isEmpty(); }, test::OldOrNew(saved, before, after));
    QStringList failures = kill.killAtEverySystemCall();
    failures += kill.killAtRandomMoments(60, 11);
    failures += kill.limitFileSize(test::SizeLimits(0, after.size() + 10, 80));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    QFile::remove(saved);
}

// A large lyrics file is read away from the window: the box says to wait
// and the lyrics arrive through the event loop; a newer lookup wins over an
// older one still reading.
TEST(LyricsTab, LargeLyricsFilesAreReadOnAWorker)
{
    TabRig rig(QStringLiteral("Long.mp3"), test::AudioBody(1000));
    rig.dir.write(QStringLiteral("Long.txt"), QByteArray("la la la\r\n").repeated(30000));
    rig.tab->RefreshLyrics();
    EXPECT_TRUE(rig.tab->showsPlaceholder());
    ASSERT_TRUE(test::WaitUntil([&] {
        return rig.tab->rtfKarak()->toPlainText().startsWith(QStringLiteral("la la la\nla la"));
    }));

    rig.tab->RefreshLyrics();
    rig.path = rig.dir.write(QStringLiteral("Short.mp3"), test::AudioBody(1000) +
                                                              test::Lyrics3Block("Short words") +
                                                              test::RawTag("T", "", "", "", "", 0));
    rig.tab->RefreshLyrics();
    EXPECT_EQ(rig.tab->rtfKarak()->toPlainText(), QStringLiteral("Short words"));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.tab->rtfKarak()->toPlainText(), QStringLiteral("Short words"));
}

TEST(LyricsTab, AnswerNoSavesNothingAndKaraokeMakerNeedsAFile)
{
    TabRig rig(QStringLiteral("Other.ogg"), "data");
    rig.yes = false;
    rig.tab->RefreshLyrics();
    rig.tab->runButton(3);
    EXPECT_FALSE(QFile::exists(ProgramFolder() + QStringLiteral("lyrics/Other.rtf")));

    rig.path.clear();
    rig.notices.clear();
    rig.tab->runButton(8);
    ASSERT_EQ(rig.notices.size(), 1);
    EXPECT_FALSE(rig.closed);
}

TEST(LyricsTab, CdTrackLyricsAskForArtistAndTitle)
{
    TabRig rig(QStringLiteral("Track03.cda"), "RIFF");
    rig.kind = QStringLiteral("cdaudio");
    const QString saved = rig.tab->saveLyrics();
    EXPECT_EQ(saved, ProgramFolder() + QStringLiteral("lyrics/[Typed] - Typed.rtf"));
    EXPECT_EQ(rig.display, QStringLiteral("[Typed] - Typed"));
    const QString ini = rig.dir.file(QStringLiteral("cdplayer.ini"));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("FF"), QStringLiteral("artist")),
              QStringLiteral("Typed"));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("FF"), QStringLiteral("2")),
              QStringLiteral("Typed"));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("FF"), QStringLiteral("numtracks")),
              QStringLiteral("5"));
    QFile::remove(saved);
}

// The karaoke maker names its CD files the same way, its questions shown
// over its own window while the main window is hidden; what is known is not
// asked again.
TEST(LyricsTab, NamingACdTrackAsksOverTheGivenWindowOnce)
{
    TabRig rig(QStringLiteral("Track03.cda"), "RIFF");
    rig.kind = QStringLiteral("cdaudio");
    QList<QWidget*> parents;
    LyricsDialogs d;
    d.prompt = [&](QWidget* parent, const QString&, const QString&, const QString&) {
        parents << parent;
        return std::optional<QString>(QStringLiteral("Ana"));
    };
    rig.tab->setDialogs(d);
    QWidget maker;
    EXPECT_EQ(rig.tab->nameCdTrack(&maker), QStringLiteral("[Ana] - Ana"));
    EXPECT_EQ(parents, (QList<QWidget*>{&maker, &maker}));
    EXPECT_EQ(rig.display, QStringLiteral("[Ana] - Ana"));
    EXPECT_EQ(rig.tab->nameCdTrack(&maker), QStringLiteral("[Ana] - Ana"));
    EXPECT_EQ(parents.size(), 2);
}

} // namespace
} // namespace sonolux
