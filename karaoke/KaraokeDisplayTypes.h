#pragma once

#include <QString>

namespace sonolux::karaoke {

// Where the rows of lyrics go on the drawing area.
enum class KaraokeLayout
{
    TwoLines,   // two rows that take turns: the next row replaces the one just sung
    Page,       // the whole song as a page that scrolls smoothly upwards
    OneLine,    // only the row being sung
    ThreeLines, // the row before, the row being sung (in the middle), the row after
    Bottom,     // two rows low on the area, like subtitles
    Ticker,     // one endless band moving from right to left
};

// How the sung part is shown.
enum class KaraokeHighlight
{
    Wipe,      // the colour sweeps across each syllable while it is sung
    Syllable,  // each syllable changes colour whole when it starts
    Word,      // each word changes colour whole when its first syllable starts
    Line,      // the whole row changes colour when it starts
    Fade,      // each syllable fades from one colour to the other
    Zoom,      // whole syllables, the one being sung drawn larger
    Underline, // a sweeping bar under the text, the text changing colour whole
};

struct KaraokeDisplayType
{
    KaraokeLayout Layout = KaraokeLayout::TwoLines;
    KaraokeHighlight Highlight = KaraokeHighlight::Syllable;
    bool Ball = false;         // a ball bouncing from syllable to syllable
    bool Shadow = false;       // a drop shadow in the outline colour
    bool ThickOutline = false; // a heavy outline
    const char* French = "";
    const char* English = "";
};

// The display types offered, numbered from 1; 0 is the plain display used when
// none is chosen (two rows, whole syllables).
int KaraokeDisplayTypeCount();
// The type numbered `index`; the plain display for 0 or an unknown number.
const KaraokeDisplayType& KaraokeDisplayTypeAt(int index);
// Its name in French (language 0) or English (1); empty when there is none.
QString KaraokeDisplayTypeName(int index, int language);

inline constexpr int kBouncingBallDisplayType = 22;

} // namespace sonolux::karaoke
