#pragma once

#include <QColor>
#include <QString>
#include <QVector>

namespace sonolux {

// What lyrics files carry: paragraphs with an alignment, made of runs of
// text that share one character format. Small on purpose: the rich-text
// reader and writer agree on it, and the lyrics boxes convert it to and from
// their own documents.

enum class ParagraphAlignment
{
    Left,
    Centre,
    Right,
    Justify
};

// A font name as the files keep it: without control characters, trimmed.
QString CleanFontName(const QString& name);

struct CharacterFormat
{
    QString font;       // empty: the reader's default
    double points = 12; // font size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour; // invalid: the default text colour

    bool operator==(const CharacterFormat&) const = default;
};

struct TextRun
{
    QString text; // a line break inside a paragraph is U+2028
    CharacterFormat format;

    bool operator==(const TextRun&) const = default;
};

struct RichParagraph
{
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    QVector<TextRun> runs;

    bool operator==(const RichParagraph&) const = default;
};

struct RichTextDocument
{
    QVector<RichParagraph> paragraphs;

    bool operator==(const RichTextDocument&) const = default;

    // Paragraphs joined by '\n', line breaks as '\n'.
    QString plainText() const;
    bool isEmpty() const;

    // One paragraph per line of the text ('\n', "\r\n" or '\r'), in one format.
    static RichTextDocument fromPlainText(const QString& text, const CharacterFormat& format = {},
                                          ParagraphAlignment alignment = ParagraphAlignment::Left);

    // Adjacent runs of the same format merged, empty runs dropped.
    void normalise();
};

} // namespace sonolux
