#include "karaoke/widgets/KaraokeView.h"
#include "karaoke/KaraokeClock.h"
#include "karaoke/KaraokeFontHeight.h"
#include "karaoke/LrcFile.h"
#include "karaoke/SyncFile.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/fixtures/MidiFixture.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

using namespace sonolux::karaoke;
using sonolux::test::HoldsStill;
using sonolux::test::MidiWriter;
using sonolux::test::WaitUntil;

namespace {

// "Au clair de la lune", one syllable per beat at 120 BPM from beat 1 (500 ms).
QByteArray songKar()
{
    MidiWriter w(480);
    const int info = w.addTrack();
    const int words = w.addTrack();
    w.meta(info, 0, 0x03, "Soft Karaoke");
    w.meta(info, 0, 0x01, "@TAu clair de la lune");
    w.meta(info, 0, 0x01, "@TTraditionnel");
    w.tempo(info, 0, 120);
    w.meta(words, 0, 0x03, "Words");
    const char* syllables[] = {"\\Au ", "clair ", "de ",   "la ",     "lu",  "ne, ", "/mon ", "a",
                               "mi ",   "Pier",   "rot, ", "/Pr\xEA", "te-", "moi ", "ta ",   "plu",
                               "me ",   "/pour ", "\xE9",  "crire ",  "un ", "mot"};
    quint32 tick = 480;
    for (const char* s : syllables) {
        w.meta(words, tick, 0x01, s);
        tick += 480;
    }
    return w.bytes();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QImage gradient(QSize size)
{
    QImage fond(size.width(), int(size.height() * 1.3), QImage::Format_RGB32);
    QPainter p(&fond);
    QLinearGradient g(0, 0, 0, fond.height());
    g.setColorAt(0, QColor(20, 24, 90));
    g.setColorAt(1, QColor(110, 30, 120));
    p.fillRect(fond.rect(), g);
    return fond;
}

struct Fixture
{
    QTemporaryDir dir;
    QString kar;
    QWidget dest;
    QImage fond;
    KarSettings settings;
    qint64 now = 0;
    KaraokeView view{nullptr, [this] { return now; }};

    explicit Fixture(int type, QSize size = {660, 220})
    {
        kar = dir.filePath("song.kar");
        write(kar, songKar());
        dest.resize(size);
        fond = gradient(size);
        settings.KarDest = &dest;
        settings.KarFond = &fond;
        settings.Width = size.width();
        settings.Height = size.height();
        settings.FontHeight = KaraokeFontHeight(size.width(), size.height());
        // Unsung blue with white outline, sung red with black outline.
        settings.Colors[0] = 0xFF0000;
        settings.Colors[1] = 0xFFFFFF;
        settings.Colors[2] = 0x0000FF;
        settings.Colors[3] = 0x000000;
        settings.DisplayType = quint8(type);
    }

    QImage at(qint32 ms)
    {
        view.SendPos(ms);
        return dest.grab().toImage();
    }
};

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

// Columns holding red and blue text pixels.
std::pair<std::set<int>, std::set<int>> colourColumns(const QImage& image)
{
    std::set<int> red, blue;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (isRed(c))
                red.insert(x);
            else if (isBlue(c))
                blue.insert(x);
        }
    return {red, blue};
}

} // namespace

TEST(KaraokeFontHeight, WideAreasFollowTheWidthTallOnesTheHeight)
{
    struct Case
    {
        int width, height, expected;
    };
    const Case cases[] = {
        {660, 220, 30}, {1320, 440, 60}, {700, 100, 14}, {300, 600, 14}, {0, 200, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(KaraokeFontHeight(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(KaraokeClock, RunsOnBetweenReportsHoldsWhenPausedFollowsSeeks)
{
    qint64 now = 0;
    KaraokeClock clock([&] { return now; });
    struct Step
    {
        qint64 at;     // wall clock
        qint64 report; // position sent then, -1 for none
        double shown;  // position expected right after
    };
    const Step steps[] = {
        {0, 1000, 1000},       {50, 1050, 1050},
        {66, -1, 1066},                           // runs on between reports
        {100, 1090, 1100},     {116, -1, 1115.8}, // a report lagging by a block keeps the course
        {150, 1160, 1160},                        // a report ahead is followed at once
        {200, 1210, 1210},     {250, 1210, 1260},
        {300, 1210, 1310},     // the output's thread late: the sound plays on, so does the display
        {350, 1360, 1360},     // and the reports come back on its course
        {700, -1, 1360 + 250}, // a stalled player: at most 250 ms on
        {750, 1500, 1610},     {800, 1500, 1610}, // held, never moved back by a little
        {950, 1500, 1500},                        // standing still that long is a pause:
        {1000, -1, 1500},                         // the display shows the report
        {1050, 400, 400},      {1100, 450, 450},
        {1120, -1, 470}, // seek backwards, then runs again
    };
    for (const Step& s : steps) {
        now = s.at;
        if (s.report >= 0)
            clock.SendPos(s.report);
        EXPECT_NEAR(clock.Position(), s.shown, 1e-9) << "at " << s.at;
    }
}

TEST(KaraokeView, AcceptsKaraokeFilesAndRefusesOthers)
{
    Fixture f(kBouncingBallDisplayType);
    EXPECT_FALSE(f.view.Modification(f.settings, "Arial")) << "nothing runs yet";

    const QString mp3Kind = f.dir.filePath("mp3kind.kok");
    QByteArray other = SyncFile().Serialize();
    other[16] = 'X';
    write(mp3Kind, other);
    const QString plainMidi = f.dir.filePath("plain.mid");
    MidiWriter w;
    w.note(w.addTrack(), 0, 0, 60, 100, 480);
    write(plainMidi, w.bytes());
    for (const QString& refused : {mp3Kind, plainMidi, f.dir.filePath("missing.kar")}) {
        EXPECT_FALSE(f.view.init_kar(f.settings, refused, "Arial")) << refused.toStdString();
        EXPECT_FALSE(f.view.IsRunning());
    }

    ASSERT_TRUE(f.view.init_kar(f.settings, f.kar, "Arial"));
    QString info, title, artist, kind;
    f.view.GetKarInfos(&info, &title, &artist, &kind);
    EXPECT_EQ(title, "Au clair de la lune");
    EXPECT_EQ(artist, "Traditionnel");
    EXPECT_EQ(kind, "MIDI");
    EXPECT_TRUE(f.view.Modification(f.settings, "DejaVu Sans"));

    // A synchronisation file of our own kind is read too.
    SyncFile table;
    table.SetSyllables({{500, "KA"}, {900, "RA/"}, {1300, "O"}});
    const QString kdt = f.dir.filePath("song.kok");
    ASSERT_TRUE(table.WriteSyncFile(kdt));
    ASSERT_TRUE(f.view.init_kar(f.settings, kdt, "Arial"));
    f.view.GetKarInfos(nullptr, nullptr, nullptr, &kind);
    EXPECT_EQ(kind, "KDT");

    f.view.stop_kar();
    f.view.GetKarInfos(&info, &title, &artist, &kind);
    EXPECT_TRUE(title.isEmpty() && kind.isEmpty());
    EXPECT_FALSE(f.view.Modification(f.settings, "Arial"));
}

// A large file is read on a worker, so the window goes on answering: the
// component accepts it at once and shows the song once read, or refuses it
// then. A window closed while its file is read waits for the worker.
TEST(KaraokeView, ALargeFileIsReadOffTheUserInterfaceThread)
{
    Fixture f(0);
    QString lrc;
    for (qint64 ms = 0; lrc.size() <= KaraokeView::kBackgroundLoadBytes; ms += 1000)
        lrc += QStringLiteral("[%1]<%1>la <%2>la\n").arg(LrcTime(ms), LrcTime(ms + 500));
    const QString big = f.dir.filePath("big.lrc");
    write(big, lrc.toUtf8());
    const QString junk = f.dir.filePath("junk.lrc");
    write(junk, QByteArray(KaraokeView::kBackgroundLoadBytes + 1, 'x'));

    QVector<bool> answers;
    QObject::connect(&f.view, &KaraokeView::loaded, [&answers](bool a) { answers << a; });
    ASSERT_TRUE(f.view.init_kar(f.settings, big, "Arial"));
    EXPECT_TRUE(f.view.IsLoading());
    EXPECT_TRUE(f.view.Renderer().Song().IsEmpty()) << "read here, not on a worker";
    ASSERT_TRUE(WaitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QVector<bool>{true});
    EXPECT_TRUE(f.view.IsRunning());
    EXPECT_FALSE(f.view.IsLoading());
    EXPECT_EQ(f.view.Renderer().Song().SyllableCount(), 2 * (lrc.count('\n')));

    answers.clear();
    ASSERT_TRUE(f.view.init_kar(f.settings, junk, "Arial")) << "answered before it is read";
    ASSERT_TRUE(WaitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QVector<bool>{false});
    EXPECT_FALSE(f.view.IsRunning());

    // A stop while the file is read drops what the worker brings back.
    answers.clear();
    ASSERT_TRUE(f.view.init_kar(f.settings, big, "Arial"));
    f.view.stop_kar();
    ASSERT_TRUE(f.view.init_kar(f.settings, f.kar, "Arial"));
    const int syllables = f.view.Renderer().Song().SyllableCount();
    EXPECT_TRUE(HoldsStill([&] {
        return answers.size() * 100000LL + f.view.Renderer().Song().SyllableCount();
    })) << "the stale song replaced the new one";
    EXPECT_EQ(f.view.Renderer().Song().SyllableCount(), syllables);

    KaraokeView closing;
    ASSERT_TRUE(closing.init_kar(f.settings, big, "Arial"));
}

TEST(KaraokeView, DisplayTypesHaveNamesInBothLanguages)
{
    KaraokeView view;
    std::set<QString> names;
    int count = 0;
    for (int index = 1; index < 256; ++index) {
        QString fr, en;
        if (!view.getinternalbmp(quint8(index), 0, &fr))
            break;
        ASSERT_TRUE(view.getinternalbmp(quint8(index), 1, &en));
        EXPECT_FALSE(fr.isEmpty() || en.isEmpty());
        EXPECT_LE(fr.size(), 79);
        names.insert(fr);
        names.insert(en);
        ++count;
    }
    EXPECT_GE(count, 22) << "the stored default, 22, must select a type";
    EXPECT_EQ(int(names.size()), 2 * count) << "every name tells the types apart";
    QString ball;
    view.getinternalbmp(kBouncingBallDisplayType, 1, &ball);
    EXPECT_EQ(ball, "Bouncing ball");
}

TEST(KaraokeView, WipeSweepsLeftToRightWithinTheSyllable)
{
    Fixture f(1); // wipe, two lines
    ASSERT_TRUE(f.view.init_kar(f.settings, f.kar, "DejaVu Sans"));
    // Before the first syllable: nothing sung.
    auto [red0, blue0] = colourColumns(f.at(100));
    EXPECT_TRUE(red0.empty());
    EXPECT_FALSE(blue0.empty());
    // Halfway through "clair " (1000 to 1500 ms): "Au " and part of "clair" red,
    // every red column left of every blue one on the first row.
    const QImage half = f.at(1250);
    const auto [red, blue] = colourColumns(half.copy(0, 0, half.width(), half.height() / 2));
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    EXPECT_LT(*red.rbegin(), *blue.begin() + 2);
    const int halfRed = *red.rbegin();
    // The component's own clock moves the sweep on between two positions.
    f.view.SendPos(1260);
    f.now += 60;
    const auto [redLater, blueLater] = colourColumns(f.dest.grab().toImage().copy(0, 0, 660, 110));
    EXPECT_GT(*redLater.rbegin(), halfRed);
}

TEST(KaraokeView, EveryDisplayTypeDrawsSungAndUnsungText)
{
    const QByteArray shots = qgetenv("SONOLUX_SCREENSHOT_DIR");
    for (int type = 0; type <= KaraokeDisplayTypeCount(); ++type) {
        Fixture f(type);
        ASSERT_TRUE(f.view.init_kar(f.settings, f.kar, "DejaVu Sans"));
        // In the middle of "Pier" (5000 ms), on the second line.
        const QImage image = f.at(5200);
        const auto [red, blue] = colourColumns(image);
        EXPECT_FALSE(red.empty()) << "type " << type;
        EXPECT_FALSE(blue.empty()) << "type " << type;
        if (!shots.isEmpty())
            image.save(
                QDir(QString::fromLocal8Bit(shots))
                    .filePath(
                        QStringLiteral("karaoke-type-%1.png").arg(type, 2, 10, QLatin1Char('0'))));
    }
}

TEST(KaraokeView, LongLinesWrapInsideTheArea)
{
    Fixture f(3, QSize(260, 300)); // scrolling page on a narrow area
    f.settings.FontHeight = 30;
    ASSERT_TRUE(f.view.init_kar(f.settings, f.kar, "DejaVu Sans"));
    const auto& rows = f.view.Renderer().Rows();
    EXPECT_GT(rows.size(), 4) << "four lines, some wrapped";
    for (const auto& row : rows)
        EXPECT_LE(row.Width, 260) << row.Items.size();
}

TEST(KaraokeView, TheBouncingBallNeverReachesIntoTheRowAbove)
{
    // Every display type with a ball, on a flat and a tall area, through the
    // whole song: the ball stays inside the area and below the drawn glyphs
    // of every row shown above the one it bounces on.
    for (const QSize size : {QSize(660, 220), QSize(480, 420)})
        for (int type = 1; type <= KaraokeDisplayTypeCount(); ++type) {
            if (!KaraokeDisplayTypeAt(type).Ball)
                continue;
            Fixture f(type, size);
            ASSERT_TRUE(f.view.init_kar(f.settings, f.kar, "DejaVu Sans"));
            const KaraokeRenderer& r = f.view.Renderer();
            int seen = 0;
            for (double pos = 0; pos < 12500; pos += 10) {
                const QRectF ball = r.BallRect(pos);
                if (ball.isEmpty())
                    continue;
                ++seen;
                EXPECT_GE(ball.top(), 0.0) << "type " << type << " at " << pos;
                const int current = r.CurrentRow(pos);
                const auto shown = r.ShownRows(pos);
                double below = -1;
                for (const auto& s : shown)
                    if (s.Row == current)
                        below = s.TopLeft.y();
                for (const auto& s : shown) {
                    if (s.TopLeft.y() >= below)
                        continue;
                    const double glyphs =
                        s.TopLeft.y() + r.Rows()[s.Row].Path.boundingRect().bottom();
                    EXPECT_GE(ball.top(), glyphs)
                        << "type " << type << " " << size.width() << "x" << size.height() << " at "
                        << pos << " ms: ball over row " << s.Row;
                }
            }
            EXPECT_GT(seen, 1000) << "type " << type;
        }
}
