#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace sonolux {

// Renders an SVG document into an image of logicalSize × ratio device pixels
// (rounded) that carries the ratio, on a transparent ground. A document that
// does not parse gives a null image.
QImage RenderSvg(const QByteArray& svg, QSize logicalSize, qreal devicePixelRatio);

} // namespace sonolux
