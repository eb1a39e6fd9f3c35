#pragma once

#include <QPixmap>
#include <QSize>

namespace sonolux {

// The VU box's three small pictures, released and pressed: 125/126
// minimise, 127/128 mini view, 129/130 close.
inline constexpr int kMinimisePicture = 125;
inline constexpr int kMiniViewPicture = 127;
inline constexpr int kClosePicture = 129;
inline constexpr QSize kVuBoxPictureSize{16, 14};

// The picture of a resource number (the pressed one is the number + 1), at
// the screen's pixel ratio. The one place these pictures come from.
QPixmap VuBoxPicture(int resource, qreal pixelRatio);

} // namespace sonolux
