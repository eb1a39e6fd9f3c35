#include "karaoke/KaraokeMaker.h"
#include "core/AppState.h"
#include "karaoke/LrcFile.h"
#include "karaoke/SyncFile.h"
#include "karaoke/widgets/FrmKOK.h"
#include "tags/TagBlock.h"
#include "tests/support/fixtures/WriteFailure.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace sonolux;
using namespace sonolux::karaoke;

namespace {

MakerControls controls(bool prepare, bool play, bool click, bool stop, bool import, bool save,
                       bool test)
{
    return {prepare, play, click, stop, import, save, test};
}

} // namespace

TEST(KaraokeMaker, StateTableAndStrip)
{
    KaraokeMaker m;
    EXPECT_EQ(m.Controls(), controls(true, false, false, false, true, false, false)) << "opened";
    m.Prepare(QStringLiteral("KA²RA²O²KE\ngo"));
    EXPECT_EQ(m.Controls(), controls(false, true, false, false, true, false, false)) << "prepared";
    EXPECT_EQ(m.Upcoming(), (std::array<QString, 4>{"KA", "RA", "O", "KE/"}));
    EXPECT_TRUE(m.Previous().isEmpty());
    m.StartPlaying();
    EXPECT_EQ(m.Controls(), controls(false, false, true, true, false, false, false)) << "marking";

    EXPECT_FALSE(m.Click(1000));
    EXPECT_EQ(m.Previous(), "KA");
    EXPECT_EQ(m.Upcoming(), (std::array<QString, 4>{"RA", "O", "KE/", "go"}));
    for (qint64 t : {1500, 2000, 2500})
        EXPECT_FALSE(m.Click(t));
    EXPECT_TRUE(m.Click(3000)) << "the last syllable ends the marking";
    EXPECT_EQ(m.Previous(), "go");
    EXPECT_EQ(m.Upcoming(), (std::array<QString, 4>{"-", "-", "-", "-"}));
    EXPECT_EQ(m.Selected(), 0);
    EXPECT_EQ(m.Controls(), controls(true, false, false, false, false, true, false))
        << "after the last";
    EXPECT_FALSE(m.Click(9999)) << "no marking once over";
    QVector<qint32> times;
    for (int k = 1; k <= m.Table().Count(); ++k)
        times << m.Table().Entries()[k].Time;
    EXPECT_EQ(times, (QVector<qint32>{1000, 1500, 2000, 2500, 3000}));
    m.Saved();
    EXPECT_EQ(m.Controls(), controls(true, false, false, false, false, false, true))
        << "after save";

    // Stopping halfway leaves the rest at 0 and allows import and save.
    KaraokeMaker half;
    half.Prepare("a b c d");
    half.StartPlaying();
    half.Click(100);
    half.Click(200);
    half.Stop();
    EXPECT_EQ(half.Controls(), controls(true, false, false, false, true, true, false))
        << "after stop";
    EXPECT_EQ(half.Table().Entries()[3].Time, 0);
    EXPECT_EQ(half.Table().Entries()[4].Time, 0);
    EXPECT_TRUE(half.Unsaved());
}

namespace {

// The engine, the lyrics tab and the main window as the maker sees them.
class FakeMakerPort : public KaraokeMakerPort
{
public:
    QString track;
    QString display;
    QString lyrics;
    QString folder;
    qint64 at = 0;
    int closes = 0, plays = 0;
    bool away = false;
    // What naming a CD track answers, and the parents its questions had.
    QString cdName;
    QList<QWidget*> askedOver;

    QString currentPath() const override { return track; }
    QString displayName() const override { return display; }
    QString nameCdTrack(QWidget* dialogParent) override
    {
        askedOver << dialogParent;
        display = cdName;
        return cdName;
    }
    QString lyricsText() const override { return lyrics; }
    QString lyricsFolder() const override { return folder; }
    void closeMedia() override { ++closes; }
    void play() override { ++plays; }
    QString reopen() override { return track; }
    qint64 position() const override { return at; }
    void setMainWindowAway(bool a) override { away = a; }
};

} // namespace

TEST(FrmKOK, MarksSavesWithOneTagAndExportsLrc)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("lyrics");
    const QString track = dir.filePath("Ma chanson.mp3");
    FakeMakerPort port;
    port.track = track;
    port.display = QStringLiteral("Ma chanson.mp3");
    // Long enough for the file to pass 128 bytes and take a tag.
    const QString lyrics =
        QStringLiteral("Bon²jour\nles a²mis\nc'est u²ne chan²son pour vous mes a²mis");
    port.lyrics = lyrics;
    port.folder = dir.filePath("lyrics");
    qint64& position = port.at;
    const int& closes = port.closes;
    const int& plays = port.plays;
    const bool& away = port.away;

    auto* window = new FrmKOK(port);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    EXPECT_TRUE(away);
    EXPECT_TRUE(runState().KaraokeMakerOpen);
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("Text1")->toPlainText(), lyrics);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->findChild<QLineEdit*>("txtTitle")->setText("Bonjour");
    window->findChild<QLineEdit*>("txtArtist")->setText("Moi");

    QTest::mouseClick(window->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    EXPECT_EQ(plays, 1);
    auto* click = window->findChild<QPushButton*>("Command3");
    EXPECT_TRUE(click->hasFocus()) << "the space bar marks too";
    const int count = window->maker().Table().Count();
    ASSERT_EQ(count, 15);
    const QByteArray shots = qgetenv("SONOLUX_SCREENSHOT_DIR");
    for (int k = 0; k < count; ++k) {
        position = 1000 + 300 * k;
        QTest::keyClick(click, Qt::Key_Space);
        if (k == 4 && !shots.isEmpty())
            window->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("karaoke-maker.png"));
    }
    EXPECT_EQ(closes, 1) << "the last mark closes the song";
    EXPECT_EQ(window->findChild<QLabel*>("Ancien")->text(), "mis");
    EXPECT_EQ(window->findChild<QLabel*>("Label1_0")->text(), "-");
    EXPECT_TRUE(window->maker().Unsaved());

    const QString kok = dir.filePath("lyrics/Ma chanson.kok");
    EXPECT_EQ(window->SyncFilePath(), kok);
    ASSERT_TRUE(window->SaveSyncFile());
    ASSERT_TRUE(window->SaveSyncFile()) << "saving again replaces the file";
    QFile f(kok);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.count("TAG"), 1) << "exactly one tag block";
    EXPECT_TRUE(bytes.endsWith(BuildTagBlock(
        "Bonjour", "Moi", "", "", "", window->findChild<QComboBox*>("combo1")->currentText())));
    SyncFile table;
    ASSERT_TRUE(table.ReadSyncFile(kok));
    EXPECT_EQ(table.Count(), 15);
    EXPECT_EQ(table.Entries()[2], (SyncEntry{1300, "jour/"}));
    EXPECT_EQ(table.Entries()[15], (SyncEntry{1000 + 300 * 14, "mis"}));

    const QString lrc = dir.filePath("lyrics/Ma chanson.lrc");
    ASSERT_TRUE(window->ExportLrc(lrc));
    QFile l(lrc);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    const QString lrcText = QString::fromUtf8(l.readAll());
    EXPECT_TRUE(lrcText.contains("[00:01.00]<00:01.00>Bon<00:01.30>jour\n"))
        << lrcText.toStdString();
    EXPECT_TRUE(lrcText.contains("[00:01.60]<00:01.60>les <00:01.90>a<00:02.20>mis\n"))
        << lrcText.toStdString();

    // Reopened, the maker shows the syllables joined back.
    window->maker().Saved();
    window->close();
    EXPECT_FALSE(away);
    EXPECT_FALSE(runState().KaraokeMakerOpen);
    delete window;
    FrmKOK again(port);
    EXPECT_EQ(again.findChild<QPlainTextEdit*>("Text1")->toPlainText(), lyrics);
    EXPECT_EQ(again.findChild<QLineEdit*>("txtTitle")->text(), "Bonjour");
    EXPECT_TRUE(again.maker().Controls().Test);
    // ... and keeps the file's syllables and times: exported, tested or
    // saved again without marking the song anew.
    EXPECT_EQ(again.maker().Table().Entries(), table.Entries());
    EXPECT_TRUE(again.findChild<QToolButton*>("tbrKOK_lrc")->isEnabled());

    // A synchronisation file of 128 bytes or less gets no tag.
    SyncFile small;
    small.SetSyllables({{1, "a"}});
    const QString tiny = dir.filePath("tiny.kok");
    ASSERT_TRUE(small.WriteSyncFile(tiny));
    again.WriteTagFromFields(tiny);
    EXPECT_EQ(QFileInfo(tiny).size(), small.Serialize().size());
}

// A CD track lends no file name: saving names it after its artist and title
// (asked for over the maker, whose main window is hidden) and the file goes
// to the lyrics folder under that name, dots and all; the maker finds it
// again under the same name.
TEST(FrmKOK, ACdTrackIsSavedUnderItsArtistAndTitle)
{
    QTemporaryDir dir;
    FakeMakerPort port;
    port.track = dir.filePath("Track02.cda");
    port.display = QStringLiteral("Piste 2");
    port.lyrics = QStringLiteral("Au²be du jour qui se lè²ve sur la mer et les champs");
    port.folder = dir.filePath("lyrics");
    port.cdName = QStringLiteral("[Mr. Trio] - Aube");
    const QString kok = dir.filePath("lyrics/[Mr. Trio] - Aube.kok");
    {
        FrmKOK window(port);
        window.maker().Prepare(port.lyrics);
        window.maker().StartPlaying();
        for (int k = 0; k < window.maker().Table().Count(); ++k)
            window.maker().Click(500 + 250 * k);
        ASSERT_TRUE(window.SaveSyncFile());
        EXPECT_EQ(port.askedOver, QList<QWidget*>{&window});
        EXPECT_TRUE(QFileInfo::exists(kok)) << "no file named after the track's number";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("lyrics/Track02.kok")));
        EXPECT_EQ(window.SyncFilePath(), kok);
        EXPECT_TRUE(window.windowTitle().endsWith(port.cdName));
        window.maker().Saved();
    }
    FrmKOK again(port);
    EXPECT_EQ(again.findChild<QPlainTextEdit*>("Text1")->toPlainText(), port.lyrics);

    // Without a name nothing is written.
    port.cdName.clear();
    QFile::remove(kok);
    again.maker().Prepare(port.lyrics);
    EXPECT_FALSE(again.SaveSyncFile());
    EXPECT_TRUE(QDir(port.folder).entryList(QDir::Files).isEmpty());
}

// Correcting a syllable of a saved song: the syllables that stay where they
// were keep their times, so only the start of the song is marked again.
TEST(KaraokeMaker, PreparingAgainKeepsTheTimesOfUnchangedSyllables)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.kok");
    SyncFile saved;
    saved.SetSyllables({{1000, "KA"}, {1500, "RA"}, {2000, "O"}, {2500, "KE/"}, {3000, "go"}});
    ASSERT_TRUE(saved.WriteSyncFile(path));

    KaraokeMaker m;
    EXPECT_EQ(m.Load(path), QStringLiteral("KA²RA²O²KE\r\ngo"));
    EXPECT_EQ(m.Syllables(), (QStringList{"KA", "RA", "O", "KE/", "go"}));
    EXPECT_EQ(m.Table().Entries(), saved.Entries());
    EXPECT_EQ(m.Controls(), controls(true, false, false, false, true, false, true)) << "loaded";

    ASSERT_TRUE(m.Prepare(QStringLiteral("KA²RA²U²KE\ngo")));
    const auto times = [&m] {
        QVector<qint32> out;
        for (int k = 1; k <= m.Table().Count(); ++k)
            out << m.Table().Entries()[k].Time;
        return out;
    };
    EXPECT_EQ(times(), (QVector<qint32>{1000, 1500, 0, 2500, 3000})) << "the changed one is 0";
    m.StartPlaying();
    for (qint64 t : {1010, 1490, 1950})
        m.Click(t);
    m.Stop();
    EXPECT_EQ(times(), (QVector<qint32>{1010, 1490, 1950, 2500, 3000}));

    // A syllable put in shifts the rest: they no longer sit where they were.
    ASSERT_TRUE(m.Prepare(QStringLiteral("la KA²RA²U²KE\ngo")));
    EXPECT_EQ(times(), (QVector<qint32>{0, 0, 0, 0, 0, 0}));
}

// A song whose table cannot fit in a synchronisation file (one record of at
// most 32767 bytes, no way to continue it) is refused before it is marked.
TEST(KaraokeMaker, ASongTooLongForTheFileIsRefusedBeforeMarking)
{
    // Header and the two fixed records take 25 bytes; "abc " takes 10.
    const auto lyrics = [](int syllables) {
        QString text;
        for (int i = 0; i < syllables; ++i)
            text += i % 10 == 9 ? QStringLiteral("abc\n") : QStringLiteral("abc ");
        return text;
    };
    const struct
    {
        int syllables;
        bool accepted;
    } cases[] = {{3274, true}, {3275, false}, {3615, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.syllables);
        KaraokeMaker m;
        const QString text = lyrics(c.syllables);
        EXPECT_EQ(KaraokeMaker::TableBytes(text) <= SyncFile::kMaxArrayBytes, c.accepted);
        EXPECT_EQ(m.Prepare(text), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(m.Table().Serialize().size(), KaraokeMaker::TableBytes(text));
            continue;
        }
        EXPECT_EQ(m.Controls(), controls(true, false, false, false, true, false, false))
            << "still as opened: nothing to play or mark";
        EXPECT_EQ(m.Table().Count(), 0);
    }
}

namespace {

// Answers every message box that opens and keeps its text.
struct MessageBoxes
{
    QStringList texts;
    QTimer watcher;
    MessageBoxes()
    {
        QObject::connect(&watcher, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        watcher.start(20);
    }
};

// A maker window on "Ma chanson.mp3", its syllables all marked unless said.
struct MarkedMaker
{
    QTemporaryDir dir;
    FakeMakerPort port;
    std::unique_ptr<FrmKOK> window;

    explicit MarkedMaker(const QString& lyricsFolder = {}, bool marked = true)
    {
        port.track = dir.filePath("Ma chanson.mp3");
        port.display = QStringLiteral("Ma chanson.mp3");
        port.lyrics = QStringLiteral("Bon²jour les a²mis, c'est u²ne chan²son pour vous");
        port.folder = lyricsFolder.isEmpty() ? dir.filePath("lyrics") : lyricsFolder;
        window = std::make_unique<FrmKOK>(port);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->findChild<QLineEdit*>("txtTitle")->setText("Bonjour");
        window->findChild<QLineEdit*>("txtArtist")->setText("Moi");
        window->show();
        if (!marked)
            return;
        const auto click = [this](const char* name) {
            QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)),
                              Qt::LeftButton);
        };
        click("Command2");
        click("Command4");
        for (int k = 0; k < window->maker().Table().Count(); ++k) {
            port.at = 1000 + 250 * k;
            click("Command3");
        }
    }
    QString kok() const { return QDir(port.folder).filePath("Ma chanson.kok"); }
    QToolButton* button(const char* name) const
    {
        return window->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QByteArray tag() const
    {
        return BuildTagBlock("Bonjour", "Moi", "", "", "",
                             window->findChild<QComboBox*>("combo1")->currentText());
    }
};

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A save that fails says what failed, and the marks stay unsaved in the window.
TEST(FrmKOK, AFailedSaveSaysWhatFailedAndKeepsTheWork)
{
    const struct
    {
        const char* what;
        bool blockFolder;  // a file stands where the lyrics folder should be made
        rlim_t writeLimit; // 0: none
        const char* message;
    } cases[] = {
        {"a lyrics folder that cannot be made", true, 0, "blocked"},
        {"a disk that fills up", false, 64, "Ma chanson.kok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir outer;
        QString folder;
        if (c.blockFolder) {
            QFile blocker(outer.filePath("blocked"));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            folder = outer.filePath("blocked/lyrics");
        }
        MarkedMaker m(folder);
        ASSERT_TRUE(m.window->maker().Unsaved());
        MessageBoxes boxes;
        {
            std::optional<test::WritesFailBeyond> full;
            if (c.writeLimit)
                full.emplace(c.writeLimit);
            QTest::mouseClick(m.button("tbrKOK_save"), Qt::LeftButton);
        }
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(QString::fromUtf8(c.message)))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(m.window->maker().Unsaved());
        EXPECT_TRUE(m.button("tbrKOK_save")->isEnabled()) << "the work is still to be saved";
        EXPECT_FALSE(m.button("tbrKOK_test")->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(m.kok()));

        // Once the cause is gone, the same marks are saved.
        if (c.blockFolder)
            QFile::remove(outer.filePath("blocked"));
        QTest::mouseClick(m.button("tbrKOK_save"), Qt::LeftButton);
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_FALSE(m.window->maker().Unsaved());
        SyncFile back;
        ASSERT_TRUE(back.ReadSyncFile(m.kok()));
        EXPECT_EQ(back.Entries(), m.window->maker().Table().Entries());
        m.window->close();
    }
}

// The file is written once, its tag inside that one write. A synchronisation
// file that is a link to another place stays a link, and the file it points
// to gets the syllables and the tag; what an interrupted save left beside
// that file goes, the user's own files stay.
TEST(FrmKOK, ALinkedSyncFileStaysALinkAndGetsItsTag)
{
    MarkedMaker m;
    ASSERT_TRUE(QDir().mkpath(m.port.folder));
    const QString elsewhere = m.dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + "/real.kok";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(300, 'o'));
    }
    ASSERT_TRUE(QFile::link("../elsewhere/real.kok", m.kok()));
    for (const char* name : {"real.kok.QwErTy", "real.kok.backup"}) {
        QFile f(elsewhere + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("leftover");
    }

    ASSERT_TRUE(m.window->SaveSyncFile()) << m.window->LastSaveError().toStdString();
    EXPECT_TRUE(QFileInfo(m.kok()).isSymLink());
    const QByteArray bytes = contents(target);
    EXPECT_EQ(bytes, m.window->maker().Table().Serialize() + m.tag());
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/real.kok.QwErTy")) << "a leftover of ours";
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/real.kok.backup")) << "the user's own";

    // "Mettre à jour les informations" rewrites it whole too, over the old tag.
    m.window->findChild<QLineEdit*>("txtTitle")->setText("Bonsoir");
    ASSERT_TRUE(m.window->WriteTagFromFields(m.kok()));
    EXPECT_TRUE(QFileInfo(m.kok()).isSymLink());
    const QByteArray retagged = contents(target);
    EXPECT_EQ(retagged.size(), bytes.size());
    EXPECT_TRUE(retagged.endsWith(BuildTagBlock(
        "Bonsoir", "Moi", "", "", "", m.window->findChild<QComboBox*>("combo1")->currentText())));
    m.window->maker().Saved();
}

// The import dialog lists the kinds of lyrics files the maker reads.
TEST(FrmKOK, TheImportDialogOffersTheLyricsTypes)
{
    MarkedMaker m({}, false);
    QStringList filters;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&filters] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            dialog->reject();
        }
    });
    watcher.start(20);
    QTest::mouseClick(m.button("tbrKOK_import"), Qt::LeftButton);
    ASSERT_FALSE(filters.isEmpty());
    for (const char* pattern : {"*.rtf", "*.txt", "*.doc"})
        EXPECT_TRUE(filters.first().contains(QLatin1String(pattern)))
            << filters.first().toStdString();
}
