#include "playlist/TypeIconCache.h"

#include "core/TextTable.h"
#include "playlist/ColumnTexts.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace sonolux {
namespace {

QStringView ExtensionOfName(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringView() : fileName.mid(dot + 1);
}

// Whether extension, lowered, equals the lower-case known one, without
// building a string. Only ASCII letters are lowered here: any other letter
// answers false and leaves the question to the full lookup.
bool SameAsAsciiLowered(QStringView extension, const QString& known)
{
    if (extension.size() != known.size())
        return false;
    for (qsizetype i = 0; i < extension.size(); ++i) {
        char16_t c = extension[i].unicode();
        if (c >= 0x80)
            return false;
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
        if (c != known[i].unicode())
            return false;
    }
    return true;
}

// A playlist mixes a handful of types: comparing with each of the first few
// is cheaper than hashing the extension of every entry.
constexpr qsizetype kScannedSlots = 16;

// A sheet with a folded corner, for types the icon theme does not know.
QIcon PlainPageIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    const QPointF outline[] = {{2.5, 0.5}, {10.5, 0.5}, {13.5, 3.5}, {13.5, 15.5}, {2.5, 15.5}};
    painter.drawPolygon(outline, 5);
    painter.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    painter.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
    painter.end();
    return QIcon(pixmap);
}

// Without a desktop session, or on a desktop that names no icon theme, Qt
// knows no theme and no theme folders, and no file type gets an icon. The
// freedesktop icon folders and an installed full theme then stand in.
void EnsureFallbackIconTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataIcons =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& folder : dataIcons) {
        if (!paths.contains(folder))
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
    for (const char* theme : {"Adwaita", "breeze", "oxygen", "Tango", "gnome"}) {
        for (const QString& root : paths) {
            if (QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(theme) +
                                  QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
        }
    }
}

} // namespace

TypeIconCache::TypeIconCache(TypeTextLookup typeText) : lookup_(std::move(typeText))
{
    if (!lookup_) {
        lookup_ = [](const QString& extension) {
            return TypeTextFor(extension, LoadText(Text::FileWord));
        };
    }
}

std::uint16_t TypeIconCache::slotFor(QStringView fileName)
{
    const QStringView raw = ExtensionOfName(fileName);
    // Playlists come in runs of one type; skip the hash for those.
    if (hasLast_ && SameAsAsciiLowered(raw, extensions_.at(lastSlot_)))
        return lastSlot_;
    const qsizetype scanned = std::min(extensions_.size(), kScannedSlots);
    for (qsizetype known = 0; known < scanned; ++known) {
        if (SameAsAsciiLowered(raw, extensions_.at(known))) {
            lastSlot_ = static_cast<std::uint16_t>(known);
            hasLast_ = true;
            return lastSlot_;
        }
    }
    const QString extension = raw.toString().toLower();
    auto found = slots_.constFind(extension);
    std::uint16_t slot = 0;
    if (found != slots_.constEnd()) {
        slot = found.value();
    } else if (extensions_.size() >= std::numeric_limits<std::uint16_t>::max()) {
        // Only a hostile list has this many extensions: they share the last slot.
        slot = static_cast<std::uint16_t>(extensions_.size() - 1);
    } else {
        slot = static_cast<std::uint16_t>(extensions_.size());
        slots_.insert(extension, slot);
        extensions_.append(extension);
        typeTexts_.append(lookup_(extension));
        icons_.append(QIcon());
        AsciiExtension ascii;
        if (extension.size() <= qsizetype(sizeof ascii.bytes)) {
            ascii.length = static_cast<std::uint8_t>(extension.size());
            for (qsizetype i = 0; i < extension.size(); ++i) {
                const char16_t c = extension.at(i).unicode();
                if (c >= 0x80) {
                    ascii.length = AsciiExtension::kNotAscii;
                    break;
                }
                ascii.bytes[i] = static_cast<char>(c);
            }
        }
        asciiExtensions_.push_back(ascii);
    }
    lastSlot_ = slot;
    hasLast_ = true;
    return slot;
}

std::uint16_t TypeIconCache::slotFor(QLatin1StringView fileName)
{
    const char* dot =
        static_cast<const char*>(::memrchr(fileName.data(), '.', std::size_t(fileName.size())));
    if (!dot)
        return slotFor(QStringView());
    // Only the extension matters: lowered on the stack and compared as
    // bytes with the known ones, it costs no conversion.
    const char* extension = dot + 1;
    const qsizetype length = fileName.data() + fileName.size() - extension;
    char lowered[sizeof AsciiExtension::bytes];
    bool ascii = length <= qsizetype(sizeof lowered);
    for (qsizetype i = 0; ascii && i < length; ++i) {
        const char c = extension[i];
        ascii = static_cast<unsigned char>(c) < 0x80;
        lowered[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    if (ascii) {
        const auto same = [&](std::size_t slot) {
            const AsciiExtension& known = asciiExtensions_[slot];
            return known.length == length && std::memcmp(known.bytes, lowered, known.length) == 0;
        };
        if (hasLast_ && same(lastSlot_))
            return lastSlot_;
        const std::size_t scanned =
            std::min(asciiExtensions_.size(), static_cast<std::size_t>(kScannedSlots));
        for (std::size_t known = 0; known < scanned; ++known) {
            if (same(known)) {
                lastSlot_ = static_cast<std::uint16_t>(known);
                hasLast_ = true;
                return lastSlot_;
            }
        }
    }
    // Widened on the stack when short, it still costs no allocation.
    const qsizetype withDot = length + 1;
    char16_t wide[32];
    if (withDot > qsizetype(std::size(wide)))
        return slotFor(QStringView(QString(fileName)));
    for (qsizetype i = 0; i < withDot; ++i)
        wide[i] = static_cast<unsigned char>(dot[i]);
    return slotFor(QStringView(wide, withDot));
}

void TypeIconCache::refreshTypeTexts()
{
    for (qsizetype slot = 0; slot < extensions_.size(); ++slot)
        typeTexts_[slot] = lookup_(extensions_.at(slot));
}

const QString& TypeIconCache::typeText(std::uint16_t slot) const
{
    static const QString kNone;
    return slot < typeTexts_.size() ? typeTexts_.at(slot) : kNone;
}

const QString& TypeIconCache::extension(std::uint16_t slot) const
{
    static const QString kNone;
    return slot < extensions_.size() ? extensions_.at(slot) : kNone;
}

QIcon TypeIconCache::icon(std::uint16_t slot)
{
    if (slot >= icons_.size())
        return QIcon();
    QIcon& icon = icons_[slot];
    if (icon.isNull()) {
        static const QMimeDatabase database;
        EnsureFallbackIconTheme();
        const QString& extension = extensions_.at(slot);
        const QMimeType type =
            extension.isEmpty()
                ? database.mimeTypeForName(QStringLiteral("application/octet-stream"))
                : database.mimeTypeForFile(QStringLiteral("x.") + extension,
                                           QMimeDatabase::MatchExtension);
        if (type.isValid()) {
            icon = QIcon::fromTheme(type.iconName());
            if (icon.isNull())
                icon = QIcon::fromTheme(type.genericIconName());
        }
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
        if (icon.isNull()) {
            static const QIcon page = PlainPageIcon();
            icon = page;
        }
    }
    return icon;
}

} // namespace sonolux
