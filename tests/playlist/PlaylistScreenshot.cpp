// Draws the main window holding a generated playlist of a few hundred
// entries in details view (or list view), and saves the picture:
// playlist_screenshot <output.png> [list]
#include "core/AppState.h"
#include "playlist/Playlist.h"
#include "playlist/widgets/JList.h"
#include "playlist/widgets/PlaylistCommands.h"
#include "playlist/widgets/PlaylistInstaller.h"
#include "ui/Sono.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Without a display the window is drawn offscreen, unless the caller has already chosen a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    // Config and data folders point into the temporary folder before QApplication exists, so the
    // run neither reads nor changes the user's settings.
    setenv("XDG_CONFIG_HOME",
           QFile::encodeName(home.path() + QStringLiteral("/config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")).constData(),
           1);
    QApplication app(argc, argv);
    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("playlist-details.png");

    const QString music = home.path() + QStringLiteral("/Musique");
    const char* artists[] = {"Les Ondes", "Mira Solène", "Trio Vermeil", "Karaoké Club",
                             "Orchestre Nord"};
    const char* kinds[] = {"mp3", "ogg", "mid", "wav", "kar", "flac", "mp3", "mod"};
    QByteArray slx;
    // 300 files are spread over five artists with four albums each. Track numbers run 01 to 12,
    // and each file is 1000 + (i * 7919) % 6000000 bytes long, so i = 1 gives 8919 bytes and the
    // size column varies.
    for (int i = 0; i < 300; ++i) {
        const QString folder = QStringLiteral("%1/%2/Album %3")
                                   .arg(music, QString::fromUtf8(artists[i % 5]))
                                   .arg(1 + i % 4);
        QDir().mkpath(folder);
        const QString path = QStringLiteral("%1/%2 - Chanson %3.%4")
                                 .arg(folder)
                                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                 .arg(i + 1)
                                 .arg(QLatin1String(kinds[i % 8]));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1000 + (i * 7919) % 6000000, 'x'));
        // The playlist file is one UTF-8 path per line, each line ending in CR LF.
        slx += path.toUtf8() + "\r\n";
    }
    const QString playlist = music + QStringLiteral("/Soirée.slx");
    QFile list(playlist);
    if (list.open(QIODevice::WriteOnly))
        list.write(slx);
    list.close();

    sonolux::appState().StartLaunch = false;
    sonolux::Sono sono;
    // The playlist is installed into the window before it is shown and before any playlist is
    // opened.
    sonolux::InstallPlaylist(sono);
    sono.resize(1180, 640);
    sono.show();
    sonolux::appState().CurrentPlaylist = playlist;
    sonolux::OpenPlaylistFile(playlist);
    // An active entry and the selected rows 5 to 7 make both kinds of highlighting appear in the
    // picture.
    sonolux::playlistStore().setActivePosition(3);
    sonolux::playlistStore().selectPositions({5, 6, 7});
    // A second argument "list" shows the list view instead of the details.
    if (argc > 2 && QByteArray(argv[2]) == "list") {
        if (auto* view = sono.findChild<sonolux::JList*>(QStringLiteral("JList")))
            view->setViewMode(sonolux::JList::ListMode);
    }
    // Pending events are handled before the grab, so layout and painting are done when the window
    // is grabbed.
    QApplication::processEvents();
    const bool saved = sono.grab().save(output);
    std::printf("%s %s (%d entries)\n", saved ? "saved" : "could not save", qPrintable(output),
                sonolux::playlistStore().count());
    // The exit status tells whether the picture was saved.
    return saved ? 0 : 1;
}
