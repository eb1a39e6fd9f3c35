#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace sonolux::karaoke {

struct KaraokeSyllable
{
    qint64 StartMs = 0;
    QString Text;

    bool operator==(const KaraokeSyllable&) const = default;
};

struct KaraokeLine
{
    QVector<KaraokeSyllable> Syllables;
    // The line opens a paragraph (an empty line before it on screen).
    bool ParagraphStart = false;

    qint64 StartMs() const { return Syllables.isEmpty() ? 0 : Syllables.first().StartMs; }
    QString Text() const;
    bool operator==(const KaraokeLine&) const = default;
};

// A song's timed lyrics, whatever file they came from: lines of syllables,
// each syllable with the millisecond at which it is sung.
struct KaraokeSong
{
    QVector<KaraokeLine> Lines;
    QString Title;
    QString Artist;
    QStringList InfoLines; // other information lines of the file
    QString Kind;          // "KDT", "MIDI", "LRC"

    bool IsEmpty() const;
    int SyllableCount() const;
    // When syllable (line, index) stops being sung: the next syllable's start,
    // held to at most kMaxSyllableMs, so a syllable before a long pause does
    // not creep across the pause.
    qint64 EndMs(int line, int index) const;

    static constexpr qint64 kMaxSyllableMs = 1500;

    bool operator==(const KaraokeSong&) const = default;
};

// Builds a song from timed karaoke texts with the Soft Karaoke conventions:
// "%" comments and "@L" are skipped, the first "@T" is the title and the
// second the artist, other "@W" "@K" "@V" "@I" lines are information, "\" and
// "//" open a paragraph, "/" a line, and a text ending in a carriage return or
// line feed ends its line after itself.
class KaraokeSongBuilder
{
public:
    void AddText(qint64 ms, const QString& text);
    // A syllable taken as it is, with an explicit line end after it.
    void AddSyllable(qint64 ms, const QString& text, bool lineEndAfter);
    void BreakLine(bool paragraph);

    KaraokeSong Take(const QString& kind);

private:
    KaraokeSong song_;
    bool lineOpen_ = false;
    bool pendingParagraph_ = false;
    int titleLines_ = 0;
};

} // namespace sonolux::karaoke
