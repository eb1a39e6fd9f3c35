// SLXedit's line rebuilding over any playlist file and any search text. The
// first line of the input is the search text, the rest the file's bytes.

#include "fuzz/FuzzSupport.h"
#include "slxedit/LineRebuilder.h"
#include "slxedit/PlaylistEncoding.h"

using namespace sonolux::slxedit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = sonolux::fuzz::BytesOf(data, size);
    const qsizetype cut = input.indexOf('\n');
    const QString search = QString::fromUtf8(cut < 0 ? QByteArray() : input.left(cut));
    const QByteArray fileBytes = cut < 0 ? input : input.mid(cut + 1);

    // A file opened and saved unchanged keeps its bytes.
    const DecodedPlaylist decoded = decodePlaylistBytes(fileBytes);
    if (encodePlaylistText(decoded.text, decoded.encoding, decoded.byteOrderMark) != fileBytes)
        std::abort();

    const QStringList lines = playlistLines(decoded.text);
    const QString rebuilt = deleteSearchText(decoded.text, search);
    const QStringList rebuiltLines = playlistLines(rebuilt);
    if (rebuiltLines.size() > lines.size())
        std::abort();

    // The file's line form is stable and loses no line.
    const QString normalised = normaliseLines(rebuilt);
    if (normaliseLines(normalised) != normalised || playlistLines(normalised) != rebuiltLines)
        std::abort();
    encodePlaylistText(normalised, decoded.encoding, decoded.byteOrderMark);
    return 0;
}
