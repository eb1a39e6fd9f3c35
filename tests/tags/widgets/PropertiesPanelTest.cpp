/*
 * Tests PropertiesPanel's nine labels through the fake port: clicks per device kind, CD names
 * written to an INI database, MIDI tempo entry, and hover hints and pointers. Rig builds the panel
 * over an empty cdplayer.ini with a replaceable prompt answer. It records every port command,
 * hint, message box and emitted signal as text in events, so each case compares a single list.
 * Each case uses a fresh Rig, so one case's events and stored entries never reach the next.
 */
#include "tags/widgets/PropertiesPanel.h"
#include "platform/IniProfile.h"
#include "tags/CdDatabaseFile.h"
#include "tags/widgets/ClickableLabel.h"
#include "tests/tags/widgets/FakeTrackInfo.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace sonolux {
namespace {

// A panel whose port and signals write what a click did into events.
struct Rig
{
    test::FixtureFolder dir;
    // An empty database file per rig means every CD case starts with no stored names.
    QString ini = dir.write(QStringLiteral("cdplayer.ini"), "");
    QString kind;
    QStringList events;
    // Every prompt returns this value, and resetting it acts as a cancelled dialog.
    std::optional<QString> answer = QStringLiteral("Answer");
    test::FakeTrackInfo port;
    PropertiesPanel* panel = nullptr;

    Rig()
    {
        port.deviceKindIs = [this] { return kind; };
        port.currentPathIs = [] { return QStringLiteral("/music/song.mid"); };
        port.cdSectionIs = [] { return QStringLiteral("ABC"); };
        port.cdTrackCountIs = [] { return 9; };
        // The current track is 4 and the disc has 9 tracks; with zero-based keys the track's name
        // goes under "3", and numtracks is stored as "9".
        port.cdTrackIs = [] { return 4; };
        port.openedPlayerSetup = [this](int tab) { events << QStringLiteral("setup %1").arg(tab); };
        port.sent = [this](const QString& c, const QString& p) { events << c + ' ' + p; };
        port.hinted = [this](const QString& h) { events << QStringLiteral("hint ") + h; };
        panel = new PropertiesPanel(port, CdDatabaseFile(ini));
        panel->setPrompt(
            [this](QWidget*, const QString&, const QString&, const QString&) { return answer; });
        panel->setMessage([this](const QString& t) { events << QStringLiteral("box ") + t; });
        QObject::connect(panel, &PropertiesPanel::tagEditorRequested,
                         [this] { events << QStringLiteral("tag editor"); });
        QObject::connect(panel, &PropertiesPanel::cdInformationRequested,
                         [this] { events << QStringLiteral("cd window"); });
        std::array<QString, 9> captions;
        std::array<QString, 9> hints;
        for (int i = 0; i < 9; ++i) {
            captions[i] = QStringLiteral("caption %1").arg(i);
            // A leading "1" marks a clickable hint and "0" marks a plain one. The first character
            // is dropped on hover, so "1hint 0" shows "hint 0".
            hints[i] = QStringLiteral("1hint %1").arg(i);
        }
        // Label 5 has no caption, hint 6 is plain and hint 7 is a single character, which are the
        // cases the hover test needs.
        captions[5].clear();
        hints[6] = QStringLiteral("0info");
        hints[7] = QStringLiteral("x");
        panel->setProperties(captions, hints);
    }
    ~Rig() { delete panel; }
};

TEST(PropertiesPanel, ClicksPerDeviceKind)
{
    struct Case
    {
        const char* kind;
        int label;
        QStringList events;
    };
    // An empty list means the click on that label does nothing for that kind: no command, signal
    // or message.
    const Case cases[] = {
        {"modplugin", 3, {"setup 1"}},
        {"modplugin", 8, {}},
        {"mp3dll", 3, {"setup 0"}},
        {"mp3dll", 8, {"tag editor"}},
        {"mp3dll", 0, {}},
        {"cdaudio", 3, {"cd window"}},
        {"cdaudio", 4, {}},
        {"audio", 0, {"box caption 0"}},
        {"audio", 2, {"box caption 2"}},
        {"audio", 4, {}},
        {"video", 5, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.kind = QString::fromLatin1(c.kind);
        rig.panel->clickLabel(c.label);
        EXPECT_EQ(rig.events, c.events) << c.kind << " " << c.label;
    }
    // A file the MPEG library found no audio in has no tag editor item.
    Rig noAudio;
    noAudio.kind = QStringLiteral("mp3dll");
    noAudio.panel->setCaption(8, QString());
    noAudio.panel->clickLabel(8);
    EXPECT_TRUE(noAudio.events.isEmpty());
}

TEST(PropertiesPanel, CdLabelsStoreTheirAnswers)
{
    struct Case
    {
        int label;
        const char* key;
    };
    // Labels 0 to 2 map to the keys artist, title and the zero-based track key, with track 4
    // giving "3".
    for (const Case& c : {Case{0, "artist"}, Case{1, "title"}, Case{2, "3"}}) {
        Rig rig;
        rig.kind = QStringLiteral("cdaudio");
        rig.panel->clickLabel(c.label);
        EXPECT_EQ(rig.panel->caption(c.label), QStringLiteral("Answer"));
        EXPECT_EQ(ReadIniString(rig.ini, QStringLiteral("ABC"), QString::fromLatin1(c.key)),
                  QStringLiteral("Answer"))
            << c.key;
        EXPECT_EQ(ReadIniString(rig.ini, QStringLiteral("ABC"), QStringLiteral("numtracks")),
                  QStringLiteral("9"));
    }
    Rig cancelled;
    cancelled.kind = QStringLiteral("cdaudio");
    // A cancelled prompt stores nothing and leaves the caption as it was.
    cancelled.answer.reset();
    cancelled.panel->clickLabel(0);
    EXPECT_EQ(cancelled.panel->caption(0), QStringLiteral("caption 0"));
}

TEST(PropertiesPanel, MidiTempo)
{
    struct Case
    {
        std::optional<QString> answer;
        QStringList events;
        const char* caption;
    };
    // Answers are rounded before they are sent, so 99.6 becomes 100. Text, negative numbers, an
    // empty answer and a cancel send nothing and leave caption 8.
    const Case cases[] = {
        {QStringLiteral("140"), {"set tempo 140"}, "140"},
        {QStringLiteral("99.6"), {"set tempo 100"}, "100"},
        {QStringLiteral("fast"), {}, "caption 8"},
        {QStringLiteral("-5"), {}, "caption 8"},
        {QString(), {}, "caption 8"},
        {std::nullopt, {}, "caption 8"},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.kind = QStringLiteral("sequencer");
        rig.answer = c.answer;
        rig.panel->clickLabel(8);
        EXPECT_EQ(rig.events, c.events)
            << c.answer.value_or(QStringLiteral("(cancel)")).toStdString();
        EXPECT_EQ(rig.panel->caption(8), QString::fromLatin1(c.caption));
    }
    // The tag editor's caption on an MCI device opens the editor instead.
    Rig rig;
    rig.kind = QStringLiteral("audio");
    rig.panel->setCaption(8, QStringLiteral("<< ID3 TAG Edit >>"));
    rig.panel->clickLabel(8);
    EXPECT_EQ(rig.events, QStringList{QStringLiteral("tag editor")});
}

TEST(PropertiesPanel, HintsAndPointers)
{
    Rig rig;
    rig.panel->hoverLabel(0);
    rig.panel->hoverLabel(5); // no caption: clears the hint
    rig.panel->hoverLabel(6);
    rig.panel->hoverLabel(7); // a hint shorter than 2 characters shows as it is
    EXPECT_EQ(rig.events, (QStringList{QStringLiteral("hint hint 0"), QStringLiteral("hint "),
                                       QStringLiteral("hint info"), QStringLiteral("hint x")}));
    // The hint's first character sets the pointer: "1" gives a pointing hand and "0" gives the
    // arrow.
    EXPECT_EQ(rig.panel->label(0)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(rig.panel->label(6)->cursor().shape(), Qt::ArrowCursor);
    // Labels 4 to 7 keep the normal pointer even with a clickable hint.
    EXPECT_EQ(rig.panel->label(4)->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(rig.panel->label(8)->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace sonolux
