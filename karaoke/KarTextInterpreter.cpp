/*
 * Appends one karaoke text event to the lyrics. Its first bytes decide whether it is dropped, set
 * on a line of its own, opens a paragraph or a line, or is a plain syllable, and each kept part is
 * decoded from Windows-1252.
 */
#include "karaoke/KarTextInterpreter.h"

#include "platform/TextCodec.h"

namespace sonolux::karaoke {

void InterpretKarText(const QByteArray& text, QString& box)
{
    if (text.startsWith('%') || text.startsWith("@L"))
        return;
    if (text.startsWith('@')) {
        // A lone "@" reads as code '\0' and adds nothing.
        const char code = text.size() > 1 ? text.at(1) : '\0';
        if (code == 'T' || code == 'W' || code == 'K' || code == 'V' || code == 'I') {
            if (!box.isEmpty())
                box += QLatin1Char('\n');
            box += DecodeWindows1252(text.mid(2));
        }
        return;
    }
    if (text.startsWith('\\')) {
        box += QLatin1String("\n\n") + DecodeWindows1252(text.mid(1));
        return;
    }
    // Tested before the single slash, which would otherwise take "//" as a line break followed by
    // a "/".
    if (text.startsWith("//")) {
        box += QLatin1String("\n\n") + DecodeWindows1252(text.mid(2));
        return;
    }
    if (text.startsWith('/')) {
        box += QLatin1Char('\n') + DecodeWindows1252(text.mid(1));
        return;
    }
    if (text.endsWith('\r')) {
        box += QLatin1Char('\n') + DecodeWindows1252(text.chopped(1));
        return;
    }
    box += DecodeWindows1252(text);
}

} // namespace sonolux::karaoke
