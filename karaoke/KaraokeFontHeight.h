#pragma once

namespace sonolux::karaoke {

// The lyrics' font height in pixels for a drawing area: with r = height /
// width, a = round(height / (22 r)); a, unless it is above a fifth of the
// height, in which case height / 7. The text then fills the width of wide
// areas and never crowds tall ones.
int KaraokeFontHeight(int width, int height);

} // namespace sonolux::karaoke
