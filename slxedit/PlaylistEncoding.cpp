#include "slxedit/PlaylistEncoding.h"

#include "slxedit/Windows1252.h"

#include <QStringDecoder>

namespace sonolux::slxedit {

DecodedPlaylist decodePlaylistBytes(const QByteArray& bytes)
{
    // A byte order mark stays part of the text, so that it is written back too.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {text, PlaylistEncoding::Utf8};
    return {decodeWindows1252(bytes), PlaylistEncoding::Windows1252};
}

QByteArray encodePlaylistText(const QString& text, PlaylistEncoding encoding)
{
    if (encoding == PlaylistEncoding::Windows1252) {
        if (std::optional<QByteArray> bytes = encodeWindows1252(text))
            return *bytes;
    }
    return text.toUtf8();
}

} // namespace sonolux::slxedit
