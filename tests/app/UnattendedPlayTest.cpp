// The whole program left alone with a playlist that holds a damaged file:
// it must play through to the end by itself, without a message box.
#include "app/widgets/ProgramSession.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "platform/Registry.h"
#include "playback/PlaybackEngine.h"
#include "playlist/Playlist.h"
#include "ui/Sono.h"

#include "tests/support/fixtures/BadFileFixture.h"
#include "tests/support/fixtures/FixtureFolder.h"
#include "tests/support/fixtures/WaveFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace sonolux;
using namespace sonolux::test;

namespace {

// Builds WAV bytes lasting the given number of seconds by setting only the duration of a WaveTone
// and leaving its other fields at their defaults.
QByteArray tone(double seconds)
{
    WaveTone spec;
    spec.seconds = seconds;
    return MakeWave(spec);
}

// Runs a three-entry M3U whose middle entry holds garbage bytes under an .mp3 name. It checks that
// the engine opens all three entries in order and marks only the second as failed. It also checks
// that no modal box ever appears and that the damaged file's name reaches both the window caption
// and the status bar.
TEST(UnattendedPlay, APlaylistWithADamagedFileInTheMiddlePlaysToItsEndByItself)
{
    FixtureFolder settings;
    FixtureFolder files;
    // Points the settings store at a fresh folder so the preferences written below stay out of the
    // user's; the last line resets it.
    RegistryStore::resetInstance(settings.path());
    playlistStore().clear();
    WritePref(QStringLiteral("NbRun"), QStringLiteral("4"));
    // Loop is written as False: the wait below expects the engine to end closed after the third
    // entry rather than start again.
    WritePref(QStringLiteral("Loop"), QStringLiteral("False"));
    files.write(QStringLiteral("1 début.wav"), tone(0.5));
    files.write(QStringLiteral("2 abîmé.mp3"), GarbageBytes(3000, 5));
    files.write(QStringLiteral("3 fin.wav"), tone(0.5));
    // The M3U names its entries relative to its own folder, with CRLF line ends.
    const QString list =
        files.write(QStringLiteral("soirée.m3u"), "1 début.wav\r\n2 abîmé.mp3\r\n3 fin.wav\r\n");

    // Any message box is noted and answered, as a guest at the party would.
    QStringList boxes;
    // A modal box would block the test's own code, so a 20 ms timer polls for the active modal
    // widget instead. It records each box's text for the failure message and accepts the box so
    // the run can go on.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        }
    });
    watcher.start(20);

    {
        // Scoped so the session, its window and engine are gone before the playlist store and
        // registry are reset below.
        ProgramSession session({list});
        ASSERT_TRUE(session.begin());
        Sono& sono = *session.mainWindow();
        QStringList statusMessages;
        // Clearing the status bar also emits messageChanged with an empty text; those are skipped.
        QObject::connect(sono.statusBar(), &QStatusBar::messageChanged,
                         [&statusMessages](const QString& text) {
                             if (!text.isEmpty())
                                 statusMessages << text;
                         });
        QStringList captions;
        QObject::connect(&sono, &QWidget::windowTitleChanged,
                         [&captions](const QString& title) { captions << title; });
        PlaybackEngine* engine = sono.findChild<PlaybackEngine*>();
        ASSERT_TRUE(engine);
        std::vector<int> opened;
        std::vector<bool> failed;
        // Each open appends one index and one failure flag, read at that moment, so both vectors
        // grow in step and in order of opening.
        QObject::connect(engine, &PlaybackEngine::opened, [&] {
            opened.push_back(engine->CurrentIndex());
            failed.push_back(engine->trackFailed());
        });

        session.run(); // opens the list and starts it, as a double click on it does
        // Waits up to 60 s for at least three opens followed by a closed engine, that is, the list
        // ran past its last entry.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() >= 3 && !engine->isOpen(); }, 60000))
            << "opened " << opened.size();
        EXPECT_EQ(opened, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(failed, (std::vector<bool>{false, true, false}));

        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(captions.contains(QStringLiteral("Orvane Sonolux : 2 abîmé.mp3") +
                                      LoadText(Text::ErrorPrefix)))
            << captions.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(statusMessages.filter(QStringLiteral("2 abîmé.mp3")).isEmpty())
            << statusMessages.join(QLatin1Char('|')).toStdString();
        sono.close();
    }
    playlistStore().clear();
    RegistryStore::resetInstance();
}

} // namespace
