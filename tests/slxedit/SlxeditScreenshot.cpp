// Draws SLXedit's window with a sample playlist loaded into PNG files, one per
// language, so the layout can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen slxedit_screenshot OUTPUT_FOLDER
// writes OUTPUT_FOLDER/slxedit-en.png and OUTPUT_FOLDER/slxedit-fr.png.
#include "slxedit/FrmSlx.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Orvane SLXedit"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    QTemporaryDir work;
    const QString playlist = work.path() + QStringLiteral("/soirée.slx");
    // The lines name a user's music folder; the playlist itself lives in a
    // throw-away folder, so the search text is set to the music folder as if
    // the playlist had been opened from there.
    const QString folder = QStringLiteral("/home/marie/Musique");
    QFile file(playlist);
    if (!work.isValid() || !file.open(QIODevice::WriteOnly))
        return 1;
    const QStringList lines = {
        folder + QStringLiteral("/Chansons/La Mer.mp3"),
        folder + QStringLiteral("/Chansons/Les Feuilles mortes.mp3"),
        folder + QStringLiteral("/Karaoké/Ne me quitte pas.kar"),
        folder + QStringLiteral("/Modules/space_debris.mod"),
        QStringLiteral("/media/usb/Vidéos/concert.avi"),
        folder + QStringLiteral("/Chansons/Hymne à l'amour.mp3"),
    };
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    file.close();

    sonolux::slxedit::FrmSlx window;
    window.show();
    if (!window.openPlaylist(playlist))
        return 1;
    if (auto* search = window.findChild<QLineEdit*>(QStringLiteral("Text2")))
        search->setText(folder + QLatin1Char('/'));
    const struct
    {
        int offset;
        const char* name;
    } shots[] = {{sonolux::slxedit::kEnglishOffset, "slxedit-en.png"},
                 {sonolux::slxedit::kFrenchOffset, "slxedit-fr.png"}};
    for (const auto& shot : shots) {
        window.setLanguageOffset(shot.offset);
        QApplication::processEvents();
        const QString target = output + QLatin1Char('/') + QString::fromLatin1(shot.name);
        if (!window.grab().save(target))
            return 1;
        QTextStream(stdout) << target << '\n';
    }
    return 0;
}
