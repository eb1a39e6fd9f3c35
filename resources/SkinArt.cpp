/*
 * Supplies the program's pictures from SVG resources: tool-bar and menu icons through the
 * palette-tinted engine, numbered skin pictures rendered to pixmaps, the program's icon and the
 * drag cursor. Resource documents are read once into a static table, and every lookup goes through
 * it. Numbered pictures are then kept in QPixmapCache under a key made from number, size and
 * ratio. The wallpaper is recoloured from the palette before its key is made. A pressed picture is
 * found as its released number plus one, and the icon and position lookups rely on that.
 */
#include "resources/SkinArt.h"

#include "resources/AppIconEngine.h"
#include "resources/SvgRendering.h"
#include "resources/TintedSvgIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QPixmapCache>
#include <QScreen>

#include <array>

namespace sonolux::SkinArt {
namespace {

// toolbarKeys returns these keys in this order, and toolbarIcon reads only the resources named
// here.
const std::array<const char*, 33> kToolbarKeys = {
    "options", "addsel", "addall",   "new",  "open",   "save",   "scan",   "mixer",  "multimedia",
    "progext", "copy",   "pause",    "move", "rename", "delete", "remove", "view",   "sort",
    "find",    "prefs",  "info",     "help", "stop",   "quit",   "center", "italic", "less",
    "more",    "play",   "previous", "next", "record", "karaoke"};

struct PictureEntry
{
    int number;
    QSize size;
};

// Only the numbers listed here are known; pictureSize, picture and pictureIcon reject any other
// number.
const PictureEntry kPictures[] = {
    {DragCursor, {32, 32}},  {Wallpaper, {48, 48}},
    {Display, {293, 60}},    {VuBox, {74, 60}},
    {FileMenu, {18, 18}},    {FileMenuPressed, {18, 18}},
    {OptionsMenu, {18, 18}}, {OptionsMenuPressed, {18, 18}},
    {Next, {22, 17}},        {NextPressed, {22, 17}},
    {Pause, {22, 17}},       {PausePressed, {22, 17}},
    {Play, {22, 17}},        {PlayPressed, {22, 17}},
    {Previous, {22, 17}},    {PreviousPressed, {22, 17}},
    {Record, {22, 17}},      {RecordPressed, {22, 17}},
    {Stop, {22, 17}},        {StopPressed, {22, 17}},
    {VolumeDown, {16, 16}},  {VolumeDownPressed, {16, 16}},
    {VolumeUp, {16, 16}},    {VolumeUpPressed, {16, 16}},
    {Minimise, {16, 12}},    {MinimisePressed, {16, 12}},
    {MiniView, {16, 12}},    {MiniViewPressed, {16, 12}},
    {Close, {16, 12}},       {ClosePressed, {16, 12}},
};

// The File menu's pictures are the tool bar's, by position in the menu.
const std::array<const char*, 10> kMenuImages = {nullptr, "new",   "open", "save",     nullptr,
                                                 "stop",  "pause", "play", "previous", "next"};

QByteArray readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Resource files are read once; the documents are small.
const QByteArray& document(const QString& path)
{
    static QHash<QString, QByteArray> documents;
    auto it = documents.find(path);
    // A resource that fails to open is stored as an empty array too, so it is not tried again and
    // callers see it as empty.
    if (it == documents.end())
        it = documents.insert(path, readResource(path));
    return *it;
}

QString picturePath(int number)
{
    return QStringLiteral(":/sonolux/skin/%1.svg").arg(number);
}

// The wallpaper's ground and pattern follow the palette's window colour, so
// the labels every window draws on it keep their contrast.
QByteArray wallpaperDocument(const QByteArray& svg)
{
    const QPalette palette = QGuiApplication::palette();
    const QColor ground = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const auto mix = [](const QColor& a, const QColor& b, qreal t) {
        // Linear blend per channel: t = 0.12 moves the window colour 12 percent of the way toward
        // the text colour.
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    QByteArray out = svg;
    // The tile's two marker colours are replaced as exact text.
    out.replace("#e8e8e8", ground.name().toLatin1());
    out.replace("#d4d4d4", mix(ground, text, 0.12).name().toLatin1());
    return out;
}

} // namespace

QStringList toolbarKeys()
{
    QStringList keys;
    for (const char* key : kToolbarKeys)
        keys << QString::fromLatin1(key);
    return keys;
}

QIcon toolbarIcon(QAnyStringView key)
{
    for (const char* known : kToolbarKeys) {
        // Matching is exact, including case.
        if (QAnyStringView::compare(key, QLatin1String(known)) == 0) {
            const QByteArray& svg =
                document(QStringLiteral(":/sonolux/skin/toolbar/%1.svg").arg(QLatin1String(known)));
            if (svg.isEmpty())
                return {};
            return QIcon(new TintedSvgIconEngine(svg));
        }
    }
    return {};
}

QIcon menuIcon(int image)
{
    // Index 0, index 4 and anything from 10 up have no entry, so they give a null icon.
    if (image < 1 || image >= static_cast<int>(kMenuImages.size()) || !kMenuImages[image])
        return {};
    return toolbarIcon(QLatin1String(kMenuImages[image]));
}

QList<int> pictureNumbers()
{
    QList<int> numbers;
    for (const PictureEntry& entry : kPictures)
        numbers << entry.number;
    return numbers;
}

QSize pictureSize(int number)
{
    for (const PictureEntry& entry : kPictures) {
        if (entry.number == number)
            return entry.size;
    }
    return {};
}

QPixmap picture(int number, qreal devicePixelRatio)
{
    return picture(number, pictureSize(number), devicePixelRatio);
}

QPixmap picture(int number, QSize logicalSize, qreal devicePixelRatio)
{
    // The number must be known, but the size it is drawn at may differ from its own size.
    if (!pictureSize(number).isValid() || logicalSize.isEmpty())
        return {};
    QByteArray svg = document(picturePath(number));
    if (number == Wallpaper)
        svg = wallpaperDocument(svg);
    // The wallpaper's key includes a hash of its recoloured text, so a palette change leads to a
    // fresh rendering instead of the old one; other pictures put 0 there.
    const QString cacheKey = QStringLiteral("sonolux-picture:%1:%2:%3x%4@%5")
                                 .arg(number)
                                 .arg(number == Wallpaper ? qHash(svg) : 0)
                                 .arg(logicalSize.width())
                                 .arg(logicalSize.height())
                                 .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    pixmap = QPixmap::fromImage(RenderSvg(svg, logicalSize, devicePixelRatio));
    // A failed rendering is not cached, so it is tried again on the next call.
    if (!pixmap.isNull())
        QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QPoint designedPosition(int number)
{
    struct Place
    {
        int number;
        QPoint at;
    };
    // The transport row's keys fill the rounded groove between the display's
    // legs; the menu keys sit in the left leg, the volume keys at the ends of
    // the right leg; the window keys along the VU box's bottom, right-aligned.
    static const Place places[] = {
        {FileMenu, {4, 40}},   {OptionsMenu, {24, 40}}, {Previous, {51, 39}},
        {Stop, {73, 39}},      {Pause, {95, 39}},       {Play, {117, 39}},
        {Next, {139, 39}},     {Record, {161, 39}},     {VolumeDown, {193, 40}},
        {VolumeUp, {274, 40}}, {Minimise, {18, 45}},    {MiniView, {36, 45}},
        {Close, {54, 45}},
    };
    for (const Place& place : places) {
        // Matching number or number + 1 gives a pressed picture its released picture's place: Play
        // (113) and PlayPressed (114) both give (117, 39).
        if (place.number == number || place.number + 1 == number)
            return place.at;
    }
    return {};
}

QIcon pictureIcon(int releasedNumber)
{
    const QSize size = pictureSize(releasedNumber);
    // Both the released picture and the number after it must be known.
    if (!size.isValid() || !pictureSize(releasedNumber + 1).isValid())
        return {};
    QIcon icon;
    // Renderings at ratios 1, 1.5 and 2 let QIcon choose one that suits the screen; both states
    // use the released picture's size.
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        icon.addPixmap(picture(releasedNumber, size, ratio), QIcon::Normal, QIcon::Off);
        icon.addPixmap(picture(releasedNumber + 1, size, ratio), QIcon::Normal, QIcon::On);
    }
    return icon;
}

QIcon appIcon()
{
    return QIcon(new AppIconEngine(document(QStringLiteral(":/sonolux/skin/app-small.svg")),
                                   document(QStringLiteral(":/sonolux/icons/sonolux.svg"))));
}

QCursor dragCursor()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the cursor is drawn at ratio 1.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // The arrow's tip is the hot spot.
    return QCursor(picture(DragCursor, ratio), 2, 2);
}

} // namespace sonolux::SkinArt
