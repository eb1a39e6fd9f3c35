/*
 * Serialises a RichTextDocument as RTF in two passes. The first pass gives each distinct font name
 * and colour a fixed index. The second writes the header, the font and colour tables, then every
 * paragraph, whose runs refer to those indices. appendEscaped makes both font names and run text
 * fit for RTF.
 */
#include "tags/rtf/RtfWriter.h"

#include "platform/TextCodec.h"

#include <QHash>

#include <cmath>

namespace sonolux {
namespace {

void appendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == 0x2028 || u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += static_cast<char>(u);
        } else {
            const QByteArray b = EncodeWindows1252(QString(ch));
            if (u >= 0x80 && b != "?") {
                out += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16);
            } else {
                out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
            }
        }
    }
}

QByteArray alignmentWord(ParagraphAlignment a)
{
    switch (a) {
    case ParagraphAlignment::Centre:
        return "\\qc";
    case ParagraphAlignment::Right:
        return "\\qr";
    case ParagraphAlignment::Justify:
        return "\\qj";
    case ParagraphAlignment::Left:
        break;
    }
    return "\\ql";
}

} // namespace

QByteArray WriteRtf(const RichTextDocument& document)
{
    // Font 0 is the nameless entry that \deff0 makes the default, so runs without a font need no
    // \f word.
    QStringList fonts{QString()};
    QHash<QString, int> fontIndex{{QString(), 0}};
    QVector<QColor> colours;
    QHash<QRgb, int> colourIndex;
    for (const RichParagraph& p : document.paragraphs) {
        for (const TextRun& run : p.runs) {
            const QString font = CleanFontName(run.format.font);
            if (!fontIndex.contains(font)) {
                fontIndex.insert(font, static_cast<int>(fonts.size()));
                fonts.append(font);
            }
            if (run.format.colour.isValid() && !colourIndex.contains(run.format.colour.rgb())) {
                // Colour indices start at 1 because entry 0 (the bare ';' in the table) is the
                // automatic colour; colours are keyed by rgb(), so ones differing only in alpha
                // share an entry.
                colourIndex.insert(run.format.colour.rgb(), static_cast<int>(colours.size()) + 1);
                colours.append(run.format.colour);
            }
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        QByteArray name;
        appendEscaped(name, fonts[i]);
        // A raw ';' would end the font-table entry early, so it is written as its hex escape.
        name.replace(";", "\\'3b");
        out += name + ";}";
    }
    out += "}\n{\\colortbl ;";
    for (const QColor& c : colours) {
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ';';
    }
    out += "}\n";

    for (const RichParagraph& p : document.paragraphs) {
        out += "\\pard" + alignmentWord(p.alignment);
        for (const TextRun& run : p.runs) {
            const CharacterFormat& f = run.format;
            out += "\\plain";
            const QString font = CleanFontName(f.font);
            if (!font.isEmpty())
                out += "\\f" + QByteArray::number(fontIndex.value(font));
            // \fs counts half-points: 12.25 pt becomes 24.5 and rounds to 25; the clamp keeps the
            // value between 2 and 3276.
            const long halfPoints = std::lround(std::clamp(f.points, 1.0, 1638.0) * 2);
            out += "\\fs" + QByteArray::number(static_cast<qlonglong>(halfPoints));
            if (f.bold)
                out += "\\b";
            if (f.italic)
                out += "\\i";
            if (f.underline)
                out += "\\ul";
            if (f.colour.isValid())
                out += "\\cf" + QByteArray::number(colourIndex.value(f.colour.rgb()));
            // The space ends the last control word so that text starting with a letter is not read
            // into it ("\b" before "old" would become "\bold").
            out += ' ';
            appendEscaped(out, run.text);
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace sonolux
