// What a screen reader learns from the display panel's drawn parts.
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "playback/PlaybackEngine.h"
#include "playback/Transport.h"
#include "playback/widgets/DisplayPanel.h"
#include "playback/widgets/LcdDigits.h"
#include "playback/widgets/TitleBox.h"
#include "playback/widgets/TransportButton.h"
#include "playlist/Playlist.h"

#include <QAccessible>
#include <QLabel>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

// Reads the whole text the accessible text interface exposes; a widget without one yields a marker
// string that shows in the failure message.
QString shownText(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face || !face->textInterface())
        return QStringLiteral("<no text interface>");
    return face->textInterface()->text(0, -1);
}

// Members are built in declaration order: the engine takes the playlist store and display, the
// transport drives the engine, and the panel shows the transport, so each must come after what it
// is built from.
class DisplayAccessibilityTest : public ::testing::Test
{
protected:
    DisplayAccessibilityTest()
    {
        // The playlist store is shared across tests, so it is emptied before the panel is shown.
        playlistStore().clear();
        panel_.resize(700, 110);
        panel_.show();
    }
    // Tests switch the language offset; putting it back to 0 keeps French for whatever runs next.
    ~DisplayAccessibilityTest() override { SetLanguageOffset(0); }

    TrackDisplay display_;
    PlaybackEngine engine_{playlistStore(), display_};
    Transport transport_{engine_};
    DisplayPanel panel_{transport_};
};

// The names say what each part is; the text says what it shows now, and
// follows the display.
TEST_F(DisplayAccessibilityTest, TitleDigitsAndStateReadWhatTheyShow)
{
    display_.setTitle(QStringLiteral("premier air"));
    // 61 000 ms is 1 min 1 s, read as 01:01.
    display_.setElapsedMs(61'000);
    QWidget* title = panel_.titleBox();
    QWidget* elapsed = panel_.elapsedDigits();
    auto* state = panel_.findChild<QLabel*>(QStringLiteral("lblState"));
    ASSERT_TRUE(state);

    EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->text(QAccessible::Name),
              QStringLiteral("Titre"));
    EXPECT_EQ(shownText(title), QStringLiteral("premier air"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->text(QAccessible::Value),
              QStringLiteral("premier air"));
    EXPECT_EQ(shownText(elapsed), QStringLiteral("01:01"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(state)->text(QAccessible::Name),
              QString::fromUtf8("État"));
    EXPECT_EQ(shownText(state), QString::fromUtf8("Arrêt")); // nothing is open

    display_.setTitle(QStringLiteral("second air"));
    // 3 599 000 ms is 59 min 59 s, read as 59:59.
    display_.setElapsedMs(3'599'000);
    EXPECT_EQ(shownText(title), QStringLiteral("second air"));
    EXPECT_EQ(shownText(elapsed), QStringLiteral("59:59"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(title)->textInterface();
    // The text follows the new title: second air has 10 characters, and 7 to 10 is air.
    EXPECT_EQ(text->characterCount(), 10);
    EXPECT_EQ(text->text(7, 10), QStringLiteral("air"));
    // An end past the text is cut at its length.
    EXPECT_EQ(text->text(7, 400), QStringLiteral("air"));
}

TEST_F(DisplayAccessibilityTest, StateSignsAreSpokenAsWordsInEitherLanguage)
{
    auto* state = panel_.findChild<QLabel*>(QStringLiteral("lblState"));
    ASSERT_TRUE(state);
    const struct
    {
        const char* sign;
        const char* french;
        const char* english;
    } cases[] = {
        {"\u25B6", "Lecture", "Playing"},
        {"\u275A\u275A", "Pause", "Paused"},
        {"\u25A0", "Arrêt", "Stopped"},
    };
    for (const auto& c : cases) {
        state->setText(QString::fromUtf8(c.sign));
        // Offset 0 gives French words and 1000 English ones, without rebuilding the panel in
        // between.
        SetLanguageOffset(0);
        EXPECT_EQ(shownText(state), QString::fromUtf8(c.french)) << c.english;
        SetLanguageOffset(1000);
        EXPECT_EQ(shownText(state), QString::fromUtf8(c.english));
    }
}

TEST_F(DisplayAccessibilityTest, TransportPicturesArePressableButtons)
{
    TransportButton* play = panel_.button(QStringLiteral("Image1(2)"));
    ASSERT_TRUE(play);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(play);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Lecture"));
    ASSERT_TRUE(face->actionInterface());
    int presses = 0;
    QObject::connect(play, &TransportButton::activated, [&] { ++presses; });
    // Pressing through the accessible action emits the button's activated signal exactly once.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
}

} // namespace
} // namespace sonolux
