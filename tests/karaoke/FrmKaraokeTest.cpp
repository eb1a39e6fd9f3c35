/*
 * Exercises the karaoke player window against FakePlayerPort, which returns a fixed track path and
 * position range and records transport commands and closes. Player writes the song bytes to a
 * temporary file, points the port at it and opens a shown 760×480 window. The tests then check the
 * title fields, the refusal of non-karaoke files, key and slider wiring, wallpaper tiling,
 * redrawing after a second refusal and the frames of the folding arrows. Song bytes come from the
 * MidiFixture helpers.
 */
#include "karaoke/widgets/FrmKaraoke.h"
#include "core/AppState.h"
#include "core/Preferences.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <QToolButton>

#include <gtest/gtest.h>

using namespace sonolux;
using namespace sonolux::karaoke;
using sonolux::test::MidiWriter;
using sonolux::test::WaitUntil;

namespace {

// The engine and the main window as the player sees them: one track, a
// minute long, a log of the transport commands and a count of closes.
class FakePlayerPort : public KaraokePlayerPort
{
public:
    // track is returned both as the current path and as the karaoke path.
    QString track;
    QVector<int> commands;
    int closes = 0;
    // Handed back as the main window's wallpaper.
    QImage picture;

    QString currentPath() const override { return track; }
    QString karaokePath() const override { return track; }
    // Commands are kept in call order so a test can compare the whole sequence.
    void transportCommand(int command) override { commands.push_back(command); }
    void closeMedia() override { ++closes; }
    void showOptionsMenu() override {}
    // The window's slider takes this range, so its maximum becomes 60000.
    PositionRange positionRange() const override { return {0, 60000}; }
    void sliderPressed() override {}
    void sliderMoved(qint64) override {}
    void sliderReleased(qint64) override {}
    QImage wallpaper() const override { return picture; }
};

struct Player
{
    // dir is declared first and window last, so the window is destroyed before the temporary
    // folder is removed.
    QTemporaryDir dir;
    QString track;
    FakePlayerPort port;
    // port is declared before window, so it is built before, and destroyed after, the window that
    // is given it.
    QVector<int>& commands = port.commands;
    std::unique_ptr<FrmKaraoke> window;

    explicit Player(const QByteArray& bytes, const QString& name = "Au clair.kar",
                    const QImage& wallpaper = {})
    {
        // The file and the port are ready before the window is made, since the display is already
        // running right after construction.
        track = dir.filePath(name);
        QFile f(track);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        port.track = track;
        port.picture = wallpaper;
        window = std::make_unique<FrmKaraoke>(port);
        // Keeps close() from deleting the window under the unique_ptr, so tests can still inspect
        // it after closing.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(760, 480);
        window->show();
    }
    template <class T> T* child(const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

// A backslash prefix marks a new paragraph and a slash a new line, as in Soft Karaoke, and
// trailing spaces separate the words.
QByteArray song()
{
    return test::MakeSoftKaraoke(
        {"\\Au ", "clair ", "de ", "la ", "lu", "ne, ", "/mon ", "a", "mi ", "Pier", "rot"},
        "Au clair de la lune");
}

} // namespace

TEST(FrmKaraoke, ShowsTheSongWithItsInformationAndRefusesOthers)
{
    {
        Player p(song());
        // Opening sets the shared run-state flag, which close() clears below.
        EXPECT_TRUE(runState().KaraokeWindowOpen);
        EXPECT_TRUE(p.window->view().IsRunning());
        EXPECT_EQ(p.window->windowTitle(), "Karaoke : Au clair.kar");
        EXPECT_EQ(p.child<QLineEdit>("txtTitle")->text(), "Au clair de la lune");
        EXPECT_EQ(p.child<QLineEdit>("txtArtist")->text(), "Auteur inconnu")
            << "no second title line";
        EXPECT_FALSE(p.child<QLabel>("lblRefused")->isVisible());
        EXPECT_EQ(p.child<QComboBox>("Combo4")->currentIndex(), 22) << "the stored default";

        p.window->setInfoPartShown(true);
        p.window->setPicturePartShown(true);
        // Moves the display to position 3800, so the optional screenshot, taken only when
        // SONOLUX_SCREENSHOT_DIR is set, is past the start of the song.
        p.window->view().SendPos(3800);
        const QByteArray shots = qgetenv("SONOLUX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            p.window->grab().save(
                QDir(QString::fromLocal8Bit(shots)).filePath("karaoke-player.png"));

        // Folding the information folds the picture too; unfolding the picture unfolds both.
        p.window->setInfoPartShown(false);
        EXPECT_FALSE(p.window->picturePartShown());
        p.window->setPicturePartShown(true);
        EXPECT_TRUE(p.window->infoPartShown());

        // Keys reach the transport: F1 pause, F2 play, F3 previous, F4 next.
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
            QTest::keyClick(p.window->drawingArea(), key);
        // Command numbers 1 to 4 follow F1 to F4 in order.
        EXPECT_EQ(p.commands, (QVector<int>{1, 2, 3, 4}));
        // Escape stops the song, as its button says; the slider spans the main one's range.
        QTest::keyClick(p.window->drawingArea(), Qt::Key_Escape);
        EXPECT_EQ(p.port.closes, 1);
        EXPECT_EQ(p.child<QSlider>("Slider1")->maximum(), 60000);

        // Changing the combo writes the Bouncing preference at once.
        p.child<QComboBox>("Combo4")->setCurrentIndex(3);
        EXPECT_EQ(ReadPrefInt("Bouncing", 0), 3);
        p.window->close();
        EXPECT_FALSE(runState().KaraokeWindowOpen);
        EXPECT_FALSE(p.window->view().IsRunning());
    }
    // A refused file never starts the view and shows lblRefused with its file name.
    Player refused("not a karaoke file", "notes.kar");
    EXPECT_FALSE(refused.window->view().IsRunning());
    EXPECT_TRUE(refused.child<QLabel>("lblRefused")->isVisible());
    EXPECT_TRUE(refused.child<QLabel>("lblRefused")->text().contains("notes.kar"));
}

// As abc2midi and many karaoke editors write a Soft Karaoke file: the @K
// header in the first track, the syllables as text events with their line
// marks in a track without a name.
TEST(FrmKaraoke, SingsASoftKaraokeFileWhoseWordsTrackHasNoName)
{
    MidiWriter w(480);
    const int info = w.addTrack();
    // Meta type 0x03 is the track name, from which the title is taken, and 0x01 is a text event.
    w.meta(info, 0, 0x03, "Au clair de la lune");
    w.meta(info, 0, 0x01, "@KMIDI KARAOKE FILE");
    w.tempo(info, 0, 120);
    const int words = w.addTrack();
    // The words track gets only a text event and no 0x03 name.
    w.meta(words, 0, 0x01, "notes/lyric track");
    quint32 tick = 480;
    // Each syllable comes one step of 480 ticks after the last, with a note under it. The nine
    // syllables are the count expected below, and the text event at tick 0 is not counted.
    for (const char* s : {"/Au", " clair", " de", " la", " lu", "ne,", "\\ mon", " a", "mi"}) {
        w.meta(words, tick, 0x01, s);
        w.note(words, tick, 0, 60, 90, 400);
        tick += 480;
    }
    Player p(w.bytes(), "abc.kar");
    EXPECT_TRUE(p.window->view().IsRunning());
    EXPECT_FALSE(p.child<QLabel>("lblRefused")->isVisible());
    EXPECT_EQ(p.child<QLineEdit>("txtTitle")->text(), "Au clair de la lune");
    EXPECT_EQ(p.window->view().Renderer().Song().SyllableCount(), 9);
}

// A refused track's name is drawn on a clean area, not over the name of the
// track refused before it.
TEST(FrmKaraoke, ARefusedTracksNameIsDrawnOnACleanArea)
{
    // Grabs the drawing area's pixels from the screen at its place in the window, so it sees what
    // was actually painted there.
    const auto drawn = [](Player& p) {
        QWidget* area = p.window->drawingArea();
        const QRect rect(area->mapTo(p.window.get(), QPoint(0, 0)), area->size());
        return p.window->screen()
            ->grabWindow(p.window->winId(), rect.x(), rect.y(), rect.width(), rect.height())
            .toImage();
    };
    Player changed("not a karaoke file", "Une toute premiere chanson.kar");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(changed.window.get()));
    // The test waits until the screen grab yields an image before refusing a second file.
    ASSERT_TRUE(WaitUntil([&] { return !drawn(changed).isNull(); }));
    const QString second = changed.dir.filePath("Autre.kar");
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a karaoke file either");
    f.close();
    // With the port pointing at the second file, restarting makes the same window refuse it over
    // its earlier refusal.
    changed.port.track = second;
    EXPECT_FALSE(changed.window->StartKaraokeDisplay());

    // A new window refuses a file of the same name on a blank area. Equal images mean the first
    // name was wiped.
    Player fresh("not a karaoke file", "Autre.kar");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.window.get()));
    EXPECT_TRUE(WaitUntil([&] {
        const QImage a = drawn(changed);
        return !a.isNull() && a == drawn(fresh);
    })) << "the first name still shows under the second";
}

TEST(FrmKaraoke, TheWallpaperBackgroundTilesTheMainWindowsPicture)
{
    QImage tile(6, 6, QImage::Format_RGB32);
    // A single colour, so the corners match wherever the tiling starts.
    tile.fill(QColor(0, 200, 0));
    Player p(song(), "Au clair.kar", tile);
    p.child<QComboBox>("Combo2")->setCurrentIndex(1); // "Fond d'écran"
    // The choice is stored as KarDisplay.
    EXPECT_EQ(ReadPrefInt("KarDisplay", 0), 1);
    p.window->view().SendPos(1200);
    const QImage shown = p.window->drawingArea()->grab().toImage();
    // The corners lie away from the centred lyrics: the tile shows there.
    for (const QPoint corner : {QPoint(2, 2), QPoint(shown.width() - 3, shown.height() - 3)})
        EXPECT_EQ(shown.pixelColor(corner), QColor(0, 200, 0)) << corner.x() << "," << corner.y();
    // The preference outlives the test, so it is set back to the first background for later tests.
    p.child<QComboBox>("Combo2")->setCurrentIndex(0);
}

TEST(FrmKaraoke, TheRecorderButtonStaysInPlaceGreyedWithoutARecorder)
{
    Player p(song());
    auto* record = p.child<QToolButton>("tbrControl_Record");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisibleTo(p.window.get()));
    // The button keeps its place and icon but is disabled.
    EXPECT_FALSE(record->isEnabled());
    EXPECT_FALSE(record->icon().isNull());
}

// The two folding arrows take the window's raised frame while the mouse is
// over them and the pressed frame while it is held; elsewhere, none.
TEST(FrmKaraoke, TheFoldingArrowsTakeTheHoverAndPressedFrames)
{
    Player p(song());
    for (const char* name : {"Label2_1", "Label2_2"}) {
        auto* arrow = p.child<QToolButton>(name);
        ASSERT_NE(arrow, nullptr) << name;
        // Collects the Line1(0) to Line1(3) siblings that are currently visible; together they
        // form the frame around the arrow.
        const auto lines = [arrow] {
            QList<QWidget*> shown;
            for (int i = 0; i < 4; ++i) {
                auto* line = arrow->parentWidget()->findChild<QWidget*>(
                    QStringLiteral("Line1(%1)").arg(i), Qt::FindDirectChildrenOnly);
                if (line && line->isVisibleTo(arrow->window()))
                    shown << line;
            }
            return shown;
        };
        // A synthetic enter event stands in for moving the mouse, so no real cursor is needed.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), arrow->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(arrow, &enter);
        ASSERT_EQ(lines().size(), 4) << name;
        // Round the arrow, two pixels out.
        EXPECT_EQ(lines().at(0)->geometry().left(), arrow->geometry().left() - 2) << name;
        // The top line's colour while hovered, used to tell the pressed frame from the raised one.
        const QColor raisedTop = lines().at(0)->palette().color(QPalette::Window);
        // For a look at the frame: SONOLUX_TEST_SHOTS names a folder.
        const QString shots = qEnvironmentVariable("SONOLUX_TEST_SHOTS");
        if (!shots.isEmpty())
            arrow->parentWidget()->grab().save(
                shots + QStringLiteral("/karaoke-%1-hover.png").arg(QLatin1String(name)));
        QTest::mousePress(arrow, Qt::LeftButton);
        EXPECT_NE(lines().at(0)->palette().color(QPalette::Window), raisedTop) << name;
        QTest::mouseRelease(arrow, Qt::LeftButton);
        EXPECT_EQ(lines().at(0)->palette().color(QPalette::Window), raisedTop) << name;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(arrow, &leave);
        // After the leave event all four lines are hidden.
        EXPECT_TRUE(lines().isEmpty()) << name;
    }
}
