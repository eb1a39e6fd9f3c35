/*
 * Keeps a name in one malloc'd block: a 32-bit header whose low 31 bits count the characters and
 * whose top bit marks two bytes a character, followed by the characters. The helpers read a header
 * (0 for the null pointer), size a block from it and copy a block; copying goes through them and
 * moving hands the pointer over. assign() picks one byte a character unless some character is
 * above 0xff, and toString() and size() read the header back.
 */
#include "playlist/CompactName.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace sonolux {

namespace {

constexpr std::uint32_t kWide = 0x80000000u;

std::uint32_t HeaderOf(const char* data)
{
    std::uint32_t header = 0;
    if (data)
        std::memcpy(&header, data, sizeof header);
    return header;
}

std::size_t BytesOf(std::uint32_t header)
{
    const std::size_t length = header & ~kWide;
    // Three characters take 4 + 3 = 7 bytes, or 4 + 3 × 2 = 10 with the wide bit set.
    return sizeof header + length * ((header & kWide) ? 2 : 1);
}

char* CopyOf(const char* data)
{
    if (!data)
        return nullptr;
    const std::size_t bytes = BytesOf(HeaderOf(data));
    char* copy = static_cast<char*>(std::malloc(bytes));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, data, bytes);
    return copy;
}

} // namespace

CompactName::CompactName(const CompactName& other) : data_(CopyOf(other.data_)) {}

CompactName& CompactName::operator=(const CompactName& other)
{
    if (this != &other) {
        // The copy is made before the old block is freed, so a throwing malloc leaves this name as
        // it was.
        char* copy = CopyOf(other.data_);
        std::free(data_);
        data_ = copy;
    }
    return *this;
}

CompactName& CompactName::operator=(CompactName&& other) noexcept
{
    if (this != &other) {
        std::free(data_);
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

CompactName::~CompactName()
{
    std::free(data_);
}

void CompactName::assign(QStringView text)
{
    char* fresh = nullptr;
    // Names longer than the header can count are not file names; they are
    // kept cut rather than refused.
    const auto length = static_cast<std::uint32_t>(std::min<qsizetype>(text.size(), 0x7fffffff));
    if (length > 0) {
        // Only the kept characters are checked; a single one above 0xff makes every character two
        // bytes.
        const bool wide = std::any_of(text.begin(), text.begin() + length,
                                      [](QChar c) { return c.unicode() > 0xff; });
        const std::uint32_t header = length | (wide ? kWide : 0u);
        fresh = static_cast<char*>(std::malloc(BytesOf(header)));
        if (!fresh)
            throw std::bad_alloc();
        std::memcpy(fresh, &header, sizeof header);
        char* chars = fresh + sizeof header;
        if (wide) {
            std::memcpy(chars, text.utf16(), std::size_t(length) * 2);
        } else {
            for (std::uint32_t i = 0; i < length; ++i)
                chars[i] = static_cast<char>(text[i].unicode());
        }
    }
    // An empty text leaves fresh null, so the old block is freed and the name becomes the empty
    // one.
    std::free(data_);
    data_ = fresh;
}

void CompactName::assign(QLatin1StringView text)
{
    char* fresh = nullptr;
    const auto length = static_cast<std::uint32_t>(std::min<qsizetype>(text.size(), 0x7fffffff));
    if (length > 0) {
        // Every Latin-1 character takes one byte and the clamped length never has the top bit set,
        // so the length serves as the header.
        fresh = static_cast<char*>(std::malloc(BytesOf(length)));
        if (!fresh)
            throw std::bad_alloc();
        std::memcpy(fresh, &length, sizeof length);
        std::memcpy(fresh + sizeof length, text.data(), length);
    }
    std::free(data_);
    data_ = fresh;
}

QString CompactName::toString() const
{
    const std::uint32_t header = HeaderOf(data_);
    const auto length = static_cast<qsizetype>(header & ~kWide);
    if (length == 0)
        return QString();
    const char* chars = data_ + sizeof header;
    if (header & kWide) {
        QString text(length, Qt::Uninitialized);
        std::memcpy(text.data(), chars, std::size_t(length) * 2);
        return text;
    }
    return QString::fromLatin1(chars, length);
}

qsizetype CompactName::size() const
{
    return static_cast<qsizetype>(HeaderOf(data_) & ~kWide);
}

} // namespace sonolux
