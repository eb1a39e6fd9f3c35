/*
 * Tests the tag editor, the lyrics dialog's filter conversion and the CD window, each against
 * files written into a temporary FixtureFolder. CurrentTag() is global state, so every editor case
 * sets it before OpenTagEditor reads it. The FrmIDTag cases drive apply(). They check the
 * resulting file through ReadTagBlock, ParseTagRecord and ReadLyricsBlock, and the captions
 * through a QSignalSpy on applied. On failure they check the message passed to setFailureReport.
 * The FrmInfoCD case has no player behind it: a FakeTrackInfo answers through lambdas, and a
 * prompt callback stands in for the input dialog, so edits can be checked against a fresh
 * CdDatabaseFile on the same ini.
 */
#include "tags/CdDatabaseFile.h"
#include "tags/CurrentTag.h"
#include "tags/Lyrics3Block.h"
#include "tags/TagBlock.h"
#include "tags/widgets/FrmIDTag.h"
#include "tags/widgets/FrmInfoCD.h"
#include "tags/widgets/LyricsFileDialog.h"
#include "tests/tags/widgets/FakeTrackInfo.h"

#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/tags/TaggedFileParts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeWidget>

namespace sonolux {
namespace {

using test::FixtureFolder;

// Size on disk in bytes, used to check that apply adds 128 bytes once and then keeps the length.
qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

TEST(FrmIDTag, OpensFromCurrentTagWithLimitsAndSortedGenres)
{
    FixtureFolder dir;
    // The file holds 800 bytes of audio, a Lyrics3 block with two CRLF lines, and a tag titled
    // "T", so the checks below can tell what came from the file and what came from CurrentTag.
    const QString path = dir.write(QStringLiteral("song.mp3"),
                                   test::AudioBody(800) + test::Lyrics3Block("One\r\nTwo") +
                                       test::RawTag("T", "A", "", "", "", 0));
    // The editor's text fields are filled from this global record rather than the file's tag: the
    // title shows "Title", not "T".
    CurrentTag() = TagRecord{"Title", "Artist", "Album", 0, "Note", "classical", 32};
    FrmIDTag editor;
    editor.OpenTagEditor(path);
    EXPECT_EQ(editor.txtTitle()->text(), QStringLiteral("Title"));
    // A year of 0 is shown as "0", not left blank.
    EXPECT_EQ(editor.txtYear()->text(), QStringLiteral("0"));
    // The genre is found without regard to case.
    EXPECT_EQ(editor.combo1()->currentText(), QStringLiteral("Classical"));
    // The lyrics do come from the file's Lyrics3 block, with CRLF shown as plain line breaks.
    EXPECT_EQ(editor.rtbLyrics()->toPlainText(), QStringLiteral("One\nTwo"));
    EXPECT_EQ(editor.pathLine()->text(), path);
    for (QLineEdit* e :
         {editor.txtTitle(), editor.txtArtist(), editor.txtAlbum(), editor.txtComment()})
        EXPECT_EQ(e->maxLength(), 30);
    EXPECT_EQ(editor.txtYear()->maxLength(), 4);
    // 126 genre names, checked pair by pair to be in case-insensitive ascending order.
    ASSERT_EQ(editor.combo1()->count(), 126);
    for (int i = 1; i < editor.combo1()->count(); ++i)
        EXPECT_LE(editor.combo1()->itemText(i - 1).compare(editor.combo1()->itemText(i),
                                                           Qt::CaseInsensitive),
                  0);

    // A genre without a name keeps the previous selection.
    CurrentTag() = TagRecord{"", "", "", 0, "", "", 200};
    editor.OpenTagEditor(path);
    EXPECT_EQ(editor.combo1()->currentText(), QStringLiteral("Classical"));
}

TEST(FrmIDTag, ApplyWritesTheFileAndReportsTheCaptions)
{
    FixtureFolder dir;
    const QByteArray audio = test::AudioBody(1000);
    const QString path = dir.write(QStringLiteral("plain.mp3"), audio);
    // An empty record leaves the genre box on Blues.
    CurrentTag() = TagRecord{};
    FrmIDTag editor;
    editor.OpenTagEditor(path);
    EXPECT_EQ(editor.combo1()->currentText(), QStringLiteral("Blues"));
    editor.txtTitle()->setText(QStringLiteral("New title"));
    editor.txtAlbum()->setText(QStringLiteral("LP"));
    editor.txtYear()->setText(QStringLiteral("1999"));
    editor.combo1()->setCurrentText(QStringLiteral("Jazz"));
    QSignalSpy applied(&editor, &FrmIDTag::applied);

    ASSERT_TRUE(editor.apply());
    // The file had no tag, so the first apply appends one 128-byte block: 1000 + 128 = 1128 bytes.
    EXPECT_EQ(sizeOf(path), audio.size() + 128);
    TagRecord r = ParseTagRecord(ReadTagBlock(path));
    EXPECT_EQ(r.Title, QStringLiteral("New title"));
    EXPECT_EQ(r.GenreName, QStringLiteral("Jazz"));
    ASSERT_EQ(applied.count(), 1);
    // The applied captions are the title at index 0, album and year joined by " - " at 2, and
    // genre and comment joined the same way at 3, so an empty comment leaves "Jazz - ".
    EXPECT_EQ(applied[0][0].toString(), QStringLiteral("New title"));
    EXPECT_EQ(applied[0][2].toString(), QStringLiteral("LP - 1999"));
    EXPECT_EQ(applied[0][3].toString(), QStringLiteral("Jazz - "));

    // Applied again: the tag is replaced, the length kept.
    ASSERT_TRUE(editor.apply());
    EXPECT_EQ(sizeOf(path), audio.size() + 128);

    // Lyrics typed in the box go into the Lyrics3 block with the tag.
    editor.rtbLyrics()->setPlainText(QStringLiteral("Line one\nLine two"));
    ASSERT_TRUE(editor.apply());
    // Line breaks typed in the box are stored as CRLF in the block.
    EXPECT_EQ(ReadLyricsBlock(path), QStringLiteral("Line one\r\nLine two"));
    EXPECT_EQ(ParseTagRecord(ReadTagBlock(path)).Title, QStringLiteral("New title"));

    // Deleting them blanks the block in place.
    const qint64 before = sizeOf(path);
    editor.deleteLyrics();
    ASSERT_TRUE(editor.apply());
    EXPECT_EQ(sizeOf(path), before);
    EXPECT_TRUE(ReadLyricsBlock(path).trimmed().isEmpty());
}

// A failed Apply says so and changes nothing: not the file, not the
// properties panel, not what the user typed. A link to an MP3 is written
// through, in place, and only then reported as written.
TEST(FrmIDTag, ApplySaysWhatFailedAndKeepsTheWork)
{
    FixtureFolder dir;
    const QByteArray audio = test::AudioBody(1000);
    const QByteArray tag = test::RawTag("Old", "", "", "", "", 0);
    const QString readOnly = dir.write(QStringLiteral("ro.mp3"), audio + tag);
    // Owner and group may only read, so the write fails and the file keeps the title "Old".
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    const QString real = dir.write(QStringLiteral("real.mp3"), audio + tag);
    // Only a path: nothing exists at link.mp3 until the link to real.mp3 is made.
    const QString link = dir.file(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(real, link));
    struct Case
    {
        QString path;
        bool written;
        QString file; // the file that must hold the result
    };
    // A read-only file, a path that does not exist (empty file, nothing to read back), and a
    // symlink whose write must land in real.mp3.
    const Case cases[] = {
        {readOnly, false, readOnly},
        {dir.file(QStringLiteral("gone.mp3")), false, QString()},
        {link, true, real},
    };
    for (const Case& c : cases) {
        CurrentTag() = TagRecord{};
        FrmIDTag editor;
        QStringList reports;
        // Failure messages go to this callback instead of a dialog; each failing case must give
        // exactly one, and it must name the path.
        editor.setFailureReport([&](const QString& m) { reports << m; });
        editor.OpenTagEditor(c.path);
        editor.txtTitle()->setText(QStringLiteral("Typed title"));
        editor.rtbLyrics()->setPlainText(QStringLiteral("Typed words"));
        QSignalSpy applied(&editor, &FrmIDTag::applied);

        EXPECT_EQ(editor.apply(), c.written) << c.path.toStdString();
        EXPECT_EQ(applied.count(), c.written ? 1 : 0) << c.path.toStdString();
        EXPECT_EQ(reports.size(), c.written ? 0 : 1) << c.path.toStdString();
        if (!reports.isEmpty()) {
            EXPECT_TRUE(reports[0].contains(c.path)) << reports[0].toStdString();
        }
        EXPECT_EQ(editor.txtTitle()->text(), QStringLiteral("Typed title"));
        EXPECT_EQ(editor.rtbLyrics()->toPlainText(), QStringLiteral("Typed words"));
        if (!c.file.isEmpty()) {
            EXPECT_EQ(ParseTagRecord(ReadTagBlock(c.file)).Title,
                      c.written ? QStringLiteral("Typed title") : QStringLiteral("Old"));
        }
    }
    // After the write the link is still a link, so the data went into its target and the link was
    // not replaced by a new file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadLyricsBlock(real), QStringLiteral("Typed words"));
}

TEST(LyricsFileDialog, TableFiltersBecomeDialogFilters)
{
    // Each "description|patterns" pair becomes "description (patterns)" with semicolons turned
    // into spaces, and the pairs are joined by ";;". "Tout|*" gives "Tout (*)", and the first
    // pair's own bracketed list is not doubled.
    EXPECT_EQ(
        DialogFilterOf(QStringLiteral("Paroles (*.rtf;*.doc;*.txt)|*.rtf;*.doc;*.txt|Tout|*")),
        QStringLiteral("Paroles (*.rtf *.doc *.txt);;Tout (*)"));
    // An empty table gives an empty filter.
    EXPECT_TRUE(DialogFilterOf(QString()).isEmpty());
}

TEST(FrmInfoCD, ShowsAndEditsTheDatabase)
{
    FixtureFolder dir;
    // One section "FF" with artist, title and a name for track key 0 only, in CRLF lines.
    const QString ini = dir.write(QStringLiteral("cdplayer.ini"),
                                  "[FF]\r\nartist=Band\r\ntitle=Record\r\n0=Opening\r\n");
    test::FakeTrackInfo port;
    port.cdSectionIs = [] { return QStringLiteral("FF"); };
    port.cdTrackCountIs = [] { return 3; };
    // Answers are in milliseconds: 754000 for the disc length, shown as 12:34, and for other items
    // 60000 times the item's last digit plus 5000.
    port.queryAnswers = [](const QString&, const QString& item) {
        if (item == QLatin1String("length"))
            return QStringLiteral("754000");
        return QString::number(60000 * item.right(1).toInt() + 5000);
    };
    FrmInfoCD window(port, CdDatabaseFile(ini));
    EXPECT_EQ(window.artistLabel()->text(), QStringLiteral("Band"));
    EXPECT_EQ(window.albumLabel()->text(), QStringLiteral("Record"));
    EXPECT_EQ(window.durationLabel()->text(), QStringLiteral("12:34"));
    // Rows follow the port's track count of 3, although the ini names one track. Rows are labelled
    // from "# 1" while ini keys start at 0, so key 0 "Opening" fills the first row.
    ASSERT_EQ(window.listCD()->topLevelItemCount(), 3);
    EXPECT_EQ(window.listCD()->topLevelItem(0)->text(0), QStringLiteral("# 1"));
    EXPECT_EQ(window.listCD()->topLevelItem(0)->text(1), QStringLiteral("Opening"));
    // The third row's item ends in 3: 60000 × 3 + 5000 = 185000 ms, shown as 03:05.
    EXPECT_EQ(window.listCD()->topLevelItem(2)->text(2), QStringLiteral("03:05"));

    QString askedDefault;
    std::optional<QString> answer = QStringLiteral("Third song");
    // Stands in for the input dialog. It records the default it was offered and returns answer,
    // where an empty optional means Cancel.
    window.setPrompt([&](QWidget*, const QString&, const QString&, const QString& def) {
        askedDefault = def;
        return answer;
    });
    // Index 2 is the third row. The title is written under key 2 in the ini and shown in that row.
    window.editTrackTitle(2);
    // A second reader on the same file; the checks at the end expect it to see the artist edit
    // made after it was built.
    const CdDatabaseFile db(ini);
    EXPECT_EQ(db.trackTitle(QStringLiteral("FF"), 2), QStringLiteral("Third song"));
    EXPECT_EQ(window.listCD()->topLevelItem(2)->text(1), QStringLiteral("Third song"));

    // An empty answer and Cancel change nothing.
    for (std::optional<QString> nothing :
         {std::optional<QString>(QString()), std::optional<QString>()}) {
        answer = nothing;
        window.editArtist();
        EXPECT_EQ(db.artist(QStringLiteral("FF")), QStringLiteral("Band"));
        EXPECT_EQ(window.artistLabel()->text(), QStringLiteral("Band"));
    }
    answer = QStringLiteral("Other band");
    window.editArtist();
    // The prompt was offered the current artist as its default.
    EXPECT_EQ(askedDefault, QStringLiteral("Band"));
    EXPECT_EQ(db.artist(QStringLiteral("FF")), QStringLiteral("Other band"));
}

} // namespace
} // namespace sonolux
