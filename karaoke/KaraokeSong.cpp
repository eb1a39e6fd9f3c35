/*
 * Holds the song queries and the builder that turns timed karaoke texts into lines of syllables.
 * AddText strips directives and break marks from each text and passes the rest to AddSyllable,
 * which opens a new line only when a non-empty syllable arrives after a break. BreakLine just
 * closes the current line and remembers a paragraph request, so several breaks in a row collapse
 * into one and no stored line is ever empty. Take hands out the finished song and resets the
 * builder for the next one.
 */
#include "karaoke/KaraokeSong.h"

#include <algorithm>

namespace sonolux::karaoke {

QString KaraokeLine::Text() const
{
    QString text;
    for (const KaraokeSyllable& s : Syllables)
        text += s.Text;
    return text;
}

bool KaraokeSong::IsEmpty() const
{
    return SyllableCount() == 0;
}

int KaraokeSong::SyllableCount() const
{
    int n = 0;
    for (const KaraokeLine& l : Lines)
        n += int(l.Syllables.size());
    return n;
}

// `line` and `index` must name an existing syllable. Empty lines are skipped when looking for the
// next start. Examples with a syllable at 10000: a next start of 10400 gives 10400; the last
// syllable of the song gives 11500; a next start before 10000 is lifted to 10000, giving zero
// length.
qint64 KaraokeSong::EndMs(int line, int index) const
{
    const qint64 start = Lines[line].Syllables[index].StartMs;
    qint64 next = start + kMaxSyllableMs;
    if (index + 1 < Lines[line].Syllables.size()) {
        next = Lines[line].Syllables[index + 1].StartMs;
    } else {
        for (int l = line + 1; l < Lines.size(); ++l)
            if (!Lines[l].Syllables.isEmpty()) {
                next = Lines[l].Syllables.first().StartMs;
                break;
            }
    }
    return std::clamp(next, start, start + kMaxSyllableMs);
}

void KaraokeSongBuilder::BreakLine(bool paragraph)
{
    if (paragraph)
        pendingParagraph_ = true;
    lineOpen_ = false;
}

void KaraokeSongBuilder::AddSyllable(qint64 ms, const QString& text, bool lineEndAfter)
{
    if (!text.isEmpty()) {
        if (!lineOpen_) {
            KaraokeLine line;
            // A paragraph mark before the first line is dropped, so there is no gap above the
            // first line.
            line.ParagraphStart = pendingParagraph_ && !song_.Lines.isEmpty();
            song_.Lines.push_back(line);
            lineOpen_ = true;
            pendingParagraph_ = false;
        }
        song_.Lines.last().Syllables.push_back({ms, text});
    }
    // This applies even to empty text, so a bare line end still closes the open line.
    if (lineEndAfter)
        lineOpen_ = false;
}

void KaraokeSongBuilder::AddText(qint64 ms, const QString& raw)
{
    if (raw.startsWith(QLatin1Char('%')) || raw.startsWith(QLatin1String("@L")))
        return;
    if (raw.startsWith(QLatin1Char('@'))) {
        const QChar code = raw.size() > 1 ? raw.at(1) : QChar();
        const QString value = raw.mid(2).trimmed();
        if (code == QLatin1Char('T')) {
            // An empty "@T" still uses up its slot: the title stays empty and the next "@T"
            // becomes the artist.
            if (titleLines_ == 0)
                song_.Title = value;
            else if (titleLines_ == 1)
                song_.Artist = value;
            else
                song_.InfoLines << value;
            ++titleLines_;
        } else if (QStringLiteral("WKVI").contains(code) && !value.isEmpty()) {
            song_.InfoLines << value;
        }
        return;
    }
    QString text = raw;
    // Lyric events in the wild also put their line break first.
    while (text.startsWith(QLatin1Char('\r')) || text.startsWith(QLatin1Char('\n'))) {
        BreakLine(false);
        text.remove(0, 1);
    }
    // "//" is tested before "/", so a double slash opens a paragraph rather than closing the line
    // twice.
    if (text.startsWith(QLatin1Char('\\'))) {
        BreakLine(true);
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("//"))) {
        BreakLine(true);
        text.remove(0, 2);
    } else if (text.startsWith(QLatin1Char('/'))) {
        BreakLine(false);
        text.remove(0, 1);
    }
    bool lineEnd = false;
    // Example: "love\r\n" adds "love" and closes the line after it, so the next text starts a new
    // line.
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
        lineEnd = true;
    }
    AddSyllable(ms, text, lineEnd);
}

KaraokeSong KaraokeSongBuilder::Take(const QString& kind)
{
    // Assigning a fresh builder clears the open-line, paragraph and title counters, so the builder
    // can build another song.
    KaraokeSong song = std::move(song_);
    song.Kind = kind;
    *this = KaraokeSongBuilder();
    return song;
}

} // namespace sonolux::karaoke
