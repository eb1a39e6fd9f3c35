// Draws the track information windows with sample content and saves one
// picture of each into a folder, for looking at them as a user does:
// tags_screenshot <folder>
#include "playback/PlaybackEngine.h"
#include "playback/widgets/PlaybackInstaller.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "tags/CurrentTag.h"
#include "tags/TagApply.h"
#include "tags/TagBlock.h"
#include "tags/rtf/RtfReader.h"
#include "tags/rtf/TextDocumentConversion.h"
#include "tags/widgets/FrmIDTag.h"
#include "tags/widgets/FrmInfoCD.h"
#include "tags/widgets/LyricsTab.h"
#include "tags/widgets/PropertiesPanel.h"
#include "tags/widgets/TagsInstaller.h"
#include "tests/support/fixtures/Mp3Fixture.h"
#include "tests/tags/widgets/FakeTrackInfo.h"
#include "ui/Sono.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdlib>

namespace {

// Shows the widget and runs pending events so it is laid out and painted before grab, then saves
// the picture as folder/name.png, replacing any file of that name.
void save(QWidget& w, const QString& folder, const char* name)
{
    w.show();
    QApplication::processEvents();
    w.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

int main(int argc, char** argv)
{
    using namespace sonolux;
    // Pictures are drawn offscreen when no platform was chosen by the caller, so no display is
    // needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Configuration and data folders point inside a temporary directory that is removed at exit,
    // so the run leaves the user's own settings untouched.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data").constData(), 1);
    QApplication app(argc, argv);
    // The output folder defaults to the current directory and is created if missing.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    const QString song = home.path() + QStringLiteral("/Chanson.mp3");
    QFile f(song);
    // 2000 zero bytes, then a Lyrics3 block framed by LYRICSBEGIN and LYRICSEND, then "TAG" and
    // 125 spaces, making a 3 + 125 = 128-byte tag.
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(2000, '\0') +
                "LYRICSBEGINSous le ciel de Paris\r\nS'envole une chanson" + "LYRICSEND" + "TAG" +
                QByteArray(125, ' '));
    f.close();
    // The editor's fields are filled from this record, so the picture shows it whatever the file's
    // blank tag holds.
    CurrentTag() = TagRecord{QStringLiteral("Sous le ciel de Paris"),
                             QStringLiteral("Mira Solène"),
                             QStringLiteral("Chansons d'hier"),
                             1954,
                             QStringLiteral("Live"),
                             QStringLiteral("Chanson"),
                             102};
    FrmIDTag editor;
    editor.OpenTagEditor(song);
    save(editor, folder, "tag-editor");

    const QString ini = home.path() + QStringLiteral("/cdplayer.ini");
    QFile cd(ini);
    // Lines are LF-separated and name tracks 0, 1 and 3 only, while the port below reports five
    // tracks with track 2 current.
    if (cd.open(QIODevice::WriteOnly))
        cd.write("[2B0A1C05]\nartist=Trio Vermeil\ntitle=Nocturnes\n0=Ouverture\n1=Valse lente\n"
                 "3=Final\n");
    cd.close();
    test::FakeTrackInfo port;
    port.cdSectionIs = [] { return QStringLiteral("2B0A1C05"); };
    port.cdTrackCountIs = [] { return 5; };
    port.cdTrackIs = [] { return 2; };
    port.deviceKindIs = [] { return QStringLiteral("mp3dll"); };
    port.currentPathIs = [song] { return song; };
    port.displayNameIs = [] { return QStringLiteral("Chanson.mp3"); };
    port.playlistEmptyIs = [] { return false; };
    // Milliseconds: the disc lasts 1234000 (20:34), and an item whose last digit is n lasts 150000
    // + 17000 × n, e.g. 184000 (03:04) for n = 2.
    port.queryAnswers = [](const QString&, const QString& item) {
        if (item == QLatin1String("length"))
            return QStringLiteral("1234000");
        return QString::number(150000 + 17000 * item.right(1).toInt());
    };
    FrmInfoCD info(port, CdDatabaseFile(ini));
    save(info, folder, "cd-window");

    PropertiesPanel panel(port, CdDatabaseFile(ini));
    panel.resize(260, 420);
    // Nine captions with a parallel list of nine codes, two of them empty; the picture records how
    // the panel draws them.
    panel.setProperties(
        {song, QStringLiteral("Sous le ciel de Paris"), QStringLiteral("Mira Solène"),
         QStringLiteral("<< MPEG Setup >>"), QStringLiteral("MPEG 1 - Layer 3"),
         QStringLiteral("44100 Hz - 128 Kbits - Joint Stereo"),
         QStringLiteral("Chansons d'hier - 1954"), QStringLiteral("Chanson - Live"),
         QStringLiteral("<< ID3 TAG Edit >>")},
        {QStringLiteral("0a"), QStringLiteral("0b"), QStringLiteral("0c"), QStringLiteral("1d"),
         QStringLiteral("0e"), QStringLiteral("0f"), QString(), QString(), QStringLiteral("1g")});
    save(panel, folder, "properties");

    // The tab looks up lyrics for the port's current path, which is the file written above with
    // its Lyrics3 block.
    LyricsTab tab(port, CdDatabaseFile(ini), &panel);
    tab.resize(300, 420);
    tab.RefreshLyrics();
    save(tab, folder, "lyrics-tab");
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}{\\colortbl;\\red160\\green0\\blue0;}"
        "\\pard\\qc\\f0\\fs32\\b Refrain\\b0\\par\\fs24\\i Sous le ciel de Paris\\i0\\par"
        "\\ul\\cf1 s'envole une chanson\\ulnone\\cf0\\par\\pard\\qr hm hm\\par}";
    // Replaces the plain lyrics with parsed RTF using centred and right alignment, two font sizes,
    // bold, italic, underline and a colour-table entry, to picture formatted text.
    FillTextDocument(*tab.rtfKarak()->document(), ReadRtf(rtf));
    save(tab, folder, "lyrics-tab-formatted");

    // The main window with an MP3 open: its properties, then its lyrics.
    test::MpegTone mpeg;
    const QString mp3 =
        test::WriteMpeg(home.path(), QStringLiteral("Mira - Sous le ciel.mp3"), mpeg);
    // When no MP3 could be generated the main-window pictures are skipped; those already saved
    // remain, and the program still exits with 0.
    if (mp3.isEmpty())
        return 0;
    // Writes the tag block and three lines of lyrics into the generated MP3 before the engine
    // opens it.
    ApplyTagEdit(mp3,
                 BuildTagBlock(QStringLiteral("Sous le ciel de Paris"),
                               QStringLiteral("Mira Solène"), QStringLiteral("Chansons d'hier"),
                               QStringLiteral("1954"), QStringLiteral("Live"),
                               QStringLiteral("Chanson")),
                 QStringLiteral("Sous le ciel de Paris\nS'envole une chanson\nHum hum"));
    Sono sono;
    InstallPlaylist(sono);
    const InstalledPlayback playback = InstallPlayback(sono);
    InstallTags(sono, playback);
    auto* engine = sono.findChild<PlaybackEngine*>();
    engine->playlist().AddPlaylistItem(mp3);
    engine->setCurrentIndex(1);
    engine->OpenCurrent();
    sono.resize(900, 560);
    // Tab 2 is shown for the properties picture, then tab 1 for the lyrics picture.
    sono.leftTabs()->setCurrentIndex(2);
    save(sono, folder, "main-properties");
    sono.leftTabs()->setCurrentIndex(1);
    save(sono, folder, "main-lyrics");
    // Closes the open track before the window and engine are destroyed.
    engine->CloseAll();
    return 0;
}
