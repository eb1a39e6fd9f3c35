#include "tags/widgets/LyricsTab.h"
#include "tags/LyricsLookup.h"
#include "tags/rtf/RtfReader.h"
#include "tags/widgets/PropertiesPanel.h"
#include "tests/tags/widgets/FakeTrackInfo.h"

#include "platform/Folders.h"
#include "platform/IniProfile.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/tags/TaggedFileParts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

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
    bool yes = true;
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
        d.openDocument = [this](const QString& p) { opened = p; };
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
