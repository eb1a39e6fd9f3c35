/*
 * Turns a playlist file's bytes into text and back, recording on decoding the encoding and mark
 * that encoding needs to give the file back in its form.
 */
#include "slxedit/PlaylistEncoding.h"

#include "slxedit/Windows1252.h"

#include <QStringDecoder>

namespace sonolux::slxedit {

DecodedPlaylist decodePlaylistBytes(const QByteArray& bytes)
{
    static const QByteArray kBom("\xEF\xBB\xBF");
    const bool bom = bytes.startsWith(kBom);
    const QByteArray body = bom ? bytes.mid(kBom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return {text, PlaylistEncoding::Utf8, bom};
    return {decodeWindows1252(bytes), PlaylistEncoding::Windows1252, false};
}

QByteArray encodePlaylistText(const QString& text, PlaylistEncoding encoding, bool byteOrderMark)
{
    if (encoding == PlaylistEncoding::Windows1252) {
        if (std::optional<QByteArray> bytes = encodeWindows1252(text))
            return *bytes;
    }
    return byteOrderMark ? "\xEF\xBB\xBF" + text.toUtf8() : text.toUtf8();
}

} // namespace sonolux::slxedit
