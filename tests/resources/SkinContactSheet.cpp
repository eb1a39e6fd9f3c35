// Draws the whole picture set on a light and on a dark desktop palette into
// one PNG, to look at the set as a whole: the tool-bar icons at 100 %, 150 %
// and 200 %, the assembled display panel and VU box, every numbered picture,
// the wallpaper, the cursor and the program's icon.
#include "resources/SkinArt.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QToolBar>

#include <cstdio>

using namespace sonolux;

namespace {

QPalette desktopPalette(bool dark)
{
    const QColor window = dark ? QColor(0x2a, 0x2d, 0x32) : QColor(0xef, 0xf0, 0xf1);
    const QColor text = dark ? QColor(0xee, 0xef, 0xf0) : QColor(0x23, 0x26, 0x29);
    QPalette palette(window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role,
                         dark ? QColor(0x6e, 0x72, 0x78) : QColor(0xa8, 0xab, 0xae));
    }
    palette.setColor(QPalette::Button, window);
    return palette;
}

// The panel as the window shows it: the display with its keys at their
// places, the VU box beside it, on the tiled wallpaper.
void drawPanel(QPainter& p, QPoint at, qreal scale, bool pressed)
{
    const qreal ratio = p.device()->devicePixelRatioF() * scale;
    const QRect band(at, QSize(qRound(392 * scale), qRound(72 * scale)));
    p.drawTiledPixmap(band, SkinArt::picture(SkinArt::Wallpaper, ratio));
    const auto place = [&](int number, QPoint origin) {
        const QPoint pos = origin + SkinArt::designedPosition(number) * scale;
        const QPixmap pixmap = SkinArt::picture(number, ratio);
        p.drawPixmap(QRectF(pos, QSizeF(SkinArt::pictureSize(number)) * scale), pixmap,
                     QRectF(pixmap.rect()));
    };
    const QPoint display = at + QPoint(qRound(10 * scale), qRound(6 * scale));
    place(SkinArt::Display, display);
    place(SkinArt::VuBox, display + QPoint(qRound(298 * scale), 0));
    const int offset = pressed ? 1 : 0;
    for (int n :
         {SkinArt::FileMenu, SkinArt::OptionsMenu, SkinArt::Previous, SkinArt::Stop, SkinArt::Pause,
          SkinArt::Play, SkinArt::Next, SkinArt::Record, SkinArt::VolumeDown, SkinArt::VolumeUp})
        place(n + offset, display);
    for (int n : {SkinArt::Minimise, SkinArt::MiniView, SkinArt::Close})
        place(n + offset, display + QPoint(qRound(298 * scale), 0));
}

void drawColumn(QPainter& p, QRect area, bool dark)
{
    QGuiApplication::setPalette(desktopPalette(dark));
    const QPalette palette = QGuiApplication::palette();
    p.fillRect(area, palette.color(QPalette::Window));
    p.setPen(palette.color(QPalette::WindowText));
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    int y = area.top() + 14;
    const int left = area.left() + 12;
    p.drawText(left, y, dark ? QStringLiteral("Dark desktop") : QStringLiteral("Light desktop"));
    y += 10;

    // Tool-bar icons: normal at three scales, then disabled, with their keys.
    const QStringList keys = SkinArt::toolbarKeys();
    const int perRow = 11;
    for (int row = 0; row * perRow < keys.size(); ++row) {
        for (int i = 0; i < perRow && row * perRow + i < keys.size(); ++i) {
            const QString& key = keys[row * perRow + i];
            const QIcon icon = SkinArt::toolbarIcon(key);
            const int x = left + i * 84;
            int iy = y;
            // Each scale's device pixels one to one, as a screen at that
            // scale shows them.
            for (const qreal scale : {1.0, 1.5, 2.0}) {
                const int s = qRound(16 * scale);
                p.drawPixmap(QRect(x + (32 - s) / 2, iy, s, s), icon.pixmap(QSize(16, 16), scale));
                iy += s + 4;
            }
            p.drawPixmap(x + 8, iy, icon.pixmap(QSize(16, 16), QIcon::Disabled));
            iy += 20;
            QFont small = font;
            small.setPixelSize(9);
            p.setFont(small);
            p.drawText(QRect(x - 14, iy, 60, 12), Qt::AlignHCenter, key);
            p.setFont(font);
        }
        y += 16 + 24 + 32 + 12 + 20 + 20;
    }

    // The File menu's pictures as a menu shows them.
    p.drawText(left, y + 12, QStringLiteral("File menu:"));
    for (int image = 1; image <= 9; ++image)
        p.drawPixmap(left + 70 + image * 22, y, SkinArt::menuIcon(image).pixmap(16));
    y += 28;

    // A flat tool bar as the main window builds it; the file buttons are
    // disabled as they are while nothing plays.
    {
        QToolBar bar;
        bar.setIconSize(QSize(16, 16));
        bar.setPalette(palette);
        const char* keys[] = {"new",        "open",    "save",  nullptr,  "scan", "mixer",
                              "multimedia", "progext", nullptr, "copy",   "move", "rename",
                              "delete",     "remove",  nullptr, "karaoke"};
        int index = 0;
        for (const char* key : keys) {
            if (!key) {
                bar.addSeparator();
                continue;
            }
            QAction* action = bar.addAction(SkinArt::toolbarIcon(QString::fromLatin1(key)),
                                            QString::fromLatin1(key));
            action->setEnabled(index < 7 || index > 11);
            ++index;
        }
        bar.adjustSize();
        p.drawText(left, y + 16, QStringLiteral("Tool bar:"));
        p.drawPixmap(left + 70, y, bar.grab());
        y += bar.height() + 10;
    }

    // The panel, released and pressed, at 100 % and 200 %.
    drawPanel(p, QPoint(left, y), 1.0, false);
    drawPanel(p, QPoint(left + 400, y), 1.0, true);
    y += 78;
    drawPanel(p, QPoint(left, y), 2.0, false);
    y += 156;

    // Every key picture at 200 %, released above pressed.
    int x = left;
    for (int n = SkinArt::FileMenu; n <= SkinArt::Close; n += 2) {
        const QSize size = SkinArt::pictureSize(n) * 2;
        p.fillRect(QRect(QPoint(x - 2, y - 2), QSize(size.width() + 4, 2 * size.height() + 8)),
                   QColor(0x1a, 0x20, 0x28));
        p.drawPixmap(QRect(QPoint(x, y), size), SkinArt::picture(n, 2.0));
        p.drawPixmap(QRect(QPoint(x, y + size.height() + 4), size), SkinArt::picture(n + 1, 2.0));
        p.drawText(x, y + 2 * size.height() + 20, QString::number(n));
        x += size.width() + 12;
    }
    y += 100;

    // Wallpaper tiles, cursor, program icon.
    p.drawTiledPixmap(QRect(left, y, 200, 96), SkinArt::picture(SkinArt::Wallpaper, 1.0));
    p.drawText(left, y + 110, QStringLiteral("102 wallpaper"));
    p.drawPixmap(left + 220, y + 8, SkinArt::picture(SkinArt::DragCursor, 1.0));
    p.drawPixmap(left + 260, y + 8, 64, 64, SkinArt::picture(SkinArt::DragCursor, 2.0));
    p.drawText(left + 220, y + 110, QStringLiteral("101 drag cursor"));
    x = left + 360;
    const QIcon app = SkinArt::appIcon();
    for (const int s : {16, 22, 32, 48, 96}) {
        p.drawPixmap(x, y + 8, app.pixmap(s));
        x += s + 10;
    }
    p.drawText(left + 360, y + 110, QStringLiteral("program icon"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc < 2) {
        std::fprintf(stderr, "usage: skin_contact_sheet OUTPUT.png\n");
        return 2;
    }
    const QSize column(960, 1040);
    QImage sheet(QSize(column.width() * 2, column.height()), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&sheet);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        drawColumn(p, QRect(QPoint(0, 0), column), false);
        drawColumn(p, QRect(QPoint(column.width(), 0), column), true);
    }
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
