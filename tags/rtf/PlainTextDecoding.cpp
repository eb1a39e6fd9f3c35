/*
 * Chooses the encoding from the first bytes: a UTF-8 mark is dropped and the rest guessed as UTF-8
 * or Windows-1252, a UTF-16 mark picks the byte order, and anything else is guessed the same way.
 */
#include "tags/rtf/PlainTextDecoding.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace sonolux {

QString DecodePlainText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeUtf8OrWindows1252(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return DecodeUtf8OrWindows1252(bytes);
}

} // namespace sonolux
