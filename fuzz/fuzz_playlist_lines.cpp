// Playlist files (SLX, M3U, PLS) as a file manager or another player leaves
// them: any bytes, any line ends, any mix of encodings, path forms and URLs.

#include "fuzz/FuzzSupport.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistLine.h"
#include "playlist/PlaylistReader.h"

#include <QDir>
#include <QFile>

using namespace sonolux;

namespace {

// A few real files beside the playlist, so that relative, folder-rooted and
// absolute lines sometimes resolve and reach the playlist's rows.
void MakeFilesBesideThePlaylist(const QString& folder)
{
    QDir(folder).mkpath(QStringLiteral("sub/deeper"));
    for (const char* name : {"a.mp3", "sub/b.wav", "sub/deeper/c d.mid", "été.ogg"}) {
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartQt(argc, argv);
    MakeFilesBesideThePlaylist(fuzz::PrivateFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The line functions on their own, with the whole input as one line...
    const QString text = DecodePlaylistLine(fuzz::BytesOf(data, size));
    ResolvePlaylistLine(text, fuzz::PrivateFolder());
    ResolvePlaylistLine(text, QString());
    ResolveForeignPlaylistLine(text, fuzz::PrivateFolder());
    ResolveForeignPlaylistLine(text, QString());

    // ...and the file reader over the input as a playlist of each kind.
    for (const char* name : {"list.slx", "list.m3u", "list.pls"}) {
        const QString path = fuzz::WriteInputFile(QString::fromLatin1(name), data, size);
        Playlist playlist;
        const ReadOutcome outcome = ReadPlaylistLines(path, playlist);
        if (!outcome.opened || outcome.added > outcome.lines || playlist.count() != outcome.added)
            std::abort();
        for (int position = 1; position <= playlist.count(); ++position)
            playlist.model()->columnText(position - 1, PlaylistModel::TypeColumn);
    }
    return 0;
}
