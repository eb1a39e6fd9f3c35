/*
 * Holds the fixed table of display types and looks them up by 1-based number. Each entry is a
 * layout, a highlight, three drawing flags and a French and an English name. A number outside 1 to
 * the count falls back to a plain two-row, whole-syllable type for drawing, but gets no name. The
 * renderer reads the layout, highlight and flags through KaraokeDisplayTypeAt.
 */
#include "karaoke/KaraokeDisplayTypes.h"

#include <iterator>

namespace sonolux::karaoke {
namespace {

using L = KaraokeLayout;
using H = KaraokeHighlight;

// Returned for 0 and for out-of-range numbers; KaraokeDisplayTypeName never returns its names.
const KaraokeDisplayType kPlain{L::TwoLines, H::Syllable, false, false, false, "(Aucun)", "(None)"};

// Order fixes each type's number, the first entry being 1, so the twenty-second, the two-row
// bouncing ball, is the one kBouncingBallDisplayType names; there are 24 in all. Fields run
// layout, highlight, ball, shadow, thick outline, French name, English name.
const KaraokeDisplayType kTypes[] = {
    {L::TwoLines, H::Wipe, false, false, false, "Balayage, deux lignes", "Wipe, two lines"},
    {L::TwoLines, H::Syllable, false, false, false, "Syllabes entières, deux lignes",
     "Whole syllables, two lines"},
    {L::Page, H::Wipe, false, false, false, "Page défilante, balayage", "Scrolling page, wipe"},
    {L::Page, H::Syllable, false, false, false, "Page défilante, syllabes entières",
     "Scrolling page, whole syllables"},
    {L::OneLine, H::Wipe, false, false, false, "Une ligne, balayage", "One line, wipe"},
    {L::OneLine, H::Syllable, false, false, false, "Une ligne, syllabes entières",
     "One line, whole syllables"},
    {L::ThreeLines, H::Wipe, false, false, false, "Trois lignes, balayage", "Three lines, wipe"},
    {L::ThreeLines, H::Syllable, false, false, false, "Trois lignes, syllabes entières",
     "Three lines, whole syllables"},
    {L::TwoLines, H::Word, false, false, false, "Mot par mot, deux lignes",
     "Word by word, two lines"},
    {L::TwoLines, H::Line, false, false, false, "Ligne entière, deux lignes",
     "Whole line, two lines"},
    {L::TwoLines, H::Fade, false, false, false, "Fondu, deux lignes", "Fade, two lines"},
    {L::TwoLines, H::Zoom, false, false, false, "Syllabe agrandie, deux lignes",
     "Enlarged syllable, two lines"},
    {L::TwoLines, H::Underline, false, false, false, "Soulignement, deux lignes",
     "Underline, two lines"},
    {L::TwoLines, H::Wipe, false, true, false, "Balayage ombré, deux lignes",
     "Shadowed wipe, two lines"},
    {L::TwoLines, H::Wipe, false, false, true, "Balayage contouré, deux lignes",
     "Outlined wipe, two lines"},
    {L::Bottom, H::Wipe, false, false, false, "Sous-titres, balayage", "Subtitles, wipe"},
    {L::Bottom, H::Syllable, false, false, false, "Sous-titres, syllabes entières",
     "Subtitles, whole syllables"},
    {L::Page, H::Fade, false, false, false, "Page défilante, fondu", "Scrolling page, fade"},
    {L::Page, H::Zoom, false, false, false, "Page défilante, syllabe agrandie",
     "Scrolling page, enlarged syllable"},
    {L::Ticker, H::Wipe, false, false, false, "Bandeau défilant", "Ticker band"},
    {L::Page, H::Wipe, true, false, false, "Balle rebondissante, page défilante",
     "Bouncing ball, scrolling page"},
    {L::TwoLines, H::Wipe, true, false, false, "Balle rebondissante", "Bouncing ball"},
    {L::OneLine, H::Syllable, true, false, false, "Balle rebondissante, une ligne",
     "Bouncing ball, one line"},
    {L::ThreeLines, H::Zoom, true, true, false, "Balle et syllabe agrandie, trois lignes",
     "Ball and enlarged syllable, three lines"},
};

} // namespace

int KaraokeDisplayTypeCount()
{
    // Counted from the array itself, so a new entry changes the count here with no other edit.
    return int(std::size(kTypes));
}

const KaraokeDisplayType& KaraokeDisplayTypeAt(int index)
{
    // index - 1 is a valid array index only after this range check.
    if (index < 1 || index > KaraokeDisplayTypeCount())
        return kPlain;
    return kTypes[index - 1];
}

QString KaraokeDisplayTypeName(int index, int language)
{
    if (index < 1 || index > KaraokeDisplayTypeCount())
        return {};
    const KaraokeDisplayType& t = kTypes[index - 1];
    // Any language other than 1 gets French; the names are UTF-8 bytes because of the French
    // accents.
    return QString::fromUtf8(language == 1 ? t.English : t.French);
}

} // namespace sonolux::karaoke
