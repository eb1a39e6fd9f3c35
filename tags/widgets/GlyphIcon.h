#pragma once

#include <QIcon>
#include <QString>

namespace sonolux {

// A small tool bar picture drawn from a few characters, so the lyrics tool
// bar looks the same whatever icon theme the desktop has.
QIcon GlyphIcon(const QString& glyph, bool bold = false, bool italic = false,
                bool underline = false);

} // namespace sonolux
