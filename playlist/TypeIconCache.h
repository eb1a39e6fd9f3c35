#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace sonolux {

// One slot per extension (lower case, without the dot): its type text and its
// icon, looked up the first time the extension is met and reused after that.
// The icon comes from the desktop's icon theme (the MIME type's icon, then its
// generic icon); a plain page is drawn when the theme has neither. The same
// image serves the list and the details view.
class TypeIconCache
{
public:
    using TypeTextLookup = std::function<QString(const QString& extension)>;

    // typeText gives the type column's text for an extension; by default
    // TypeTextFor with text 342 as fallback word.
    explicit TypeIconCache(TypeTextLookup typeText = {});

    // The slot of the extension of fileName, created when new.
    std::uint16_t slotFor(QStringView fileName);
    std::uint16_t slotFor(QLatin1StringView fileName);

    const QString& typeText(std::uint16_t slot) const;
    const QString& extension(std::uint16_t slot) const;
    // Fetched from the theme on first use.
    QIcon icon(std::uint16_t slot);

    int size() const { return static_cast<int>(extensions_.size()); }

    // Looks every type text up again (the fallback word follows the language).
    void refreshTypeTexts();

private:
    TypeTextLookup lookup_;
    QHash<QString, std::uint16_t> slots_;
    QStringList extensions_;
    QStringList typeTexts_;
    QList<QIcon> icons_;
    // Each slot's extension as lower-case ASCII bytes (kNotAscii when it is
    // not plain ASCII or too long), so that names given as bytes are
    // matched without widening or hashing their extension.
    struct AsciiExtension
    {
        static constexpr std::uint8_t kNotAscii = 0xff;
        char bytes[15] = {};
        std::uint8_t length = kNotAscii;
    };
    std::vector<AsciiExtension> asciiExtensions_;
    std::uint16_t lastSlot_ = 0;
    bool hasLast_ = false;
};

} // namespace sonolux
