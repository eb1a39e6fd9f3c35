/*
 * Draws a few characters centred in dark blue on transparent 16, 24 and 32 pixel squares, and
 * gathers the three pictures into one icon.
 */
#include "tags/widgets/GlyphIcon.h"

#include <QPainter>
#include <QPixmap>

namespace sonolux {

QIcon GlyphIcon(const QString& glyph, bool bold, bool italic, bool underline)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Sans Serif"));
        // A single character fills 13/16 of the side, and longer glyphs fill 9/16 so they still
        // fit: a 24 px square with two characters gets a 13 px font.
        font.setPixelSize(size * (glyph.size() > 1 ? 9 : 13) / 16);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        painter.setFont(font);
        painter.setPen(QColor(30, 30, 90));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace sonolux
