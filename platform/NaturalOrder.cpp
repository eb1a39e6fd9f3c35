#include "platform/NaturalOrder.h"

#include <QChar>
#include <QString>

#include <array>

namespace sonolux {
namespace {

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The Latin letters with accents, folded once: their base letter in lower
// case. Every name of a collection in a Latin script meets only these.
constexpr char32_t kFoldTableSize = 0x250;

std::array<char32_t, kFoldTableSize> makeFoldTable()
{
    std::array<char32_t, kFoldTableSize> table{};
    for (char32_t c = 0; c < kFoldTableSize; ++c) {
        char32_t base = c;
        if (QChar::decompositionTag(c) == QChar::Canonical) {
            const QString parts = QChar::decomposition(c);
            if (!parts.isEmpty() && !parts.at(0).isSurrogate())
                base = parts.at(0).unicode();
        }
        base = QChar::toCaseFolded(base);
        // A digit only ever stands in a number: a letter never folds to one.
        table[c] = isDigit(base) && !isDigit(c) ? c : base;
    }
    return table;
}

char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    if (c < kFoldTableSize) {
        static const std::array<char32_t, kFoldTableSize> table = makeFoldTable();
        return table[c];
    }
    const char32_t folded = QChar::toCaseFolded(c);
    return isDigit(folded) ? c : folded;
}

// Reads the characters of a UTF-16 text one by one.
class Utf16Reader
{
public:
    explicit Utf16Reader(QStringView text) : p_(text.utf16()), end_(p_ + text.size()) {}
    bool done() const { return p_ == end_; }
    char32_t peek() const
    {
        const char16_t c = *p_;
        if (QChar::isHighSurrogate(c) && p_ + 1 != end_ && QChar::isLowSurrogate(p_[1]))
            return QChar::surrogateToUcs4(c, p_[1]);
        return c;
    }
    void advance()
    {
        const char16_t c = *p_++;
        if (QChar::isHighSurrogate(c) && p_ != end_ && QChar::isLowSurrogate(*p_))
            ++p_;
    }

private:
    const char16_t* p_;
    const char16_t* end_;
};

// Reads the characters of a UTF-8 text one by one; a byte that does not
// start a valid sequence stands for itself (as a code no text holds).
class Utf8Reader
{
public:
    explicit Utf8Reader(std::string_view text)
        : p_(reinterpret_cast<const unsigned char*>(text.data())), end_(p_ + text.size())
    {
        decode();
    }
    bool done() const { return p_ == end_; }
    char32_t peek() const { return current_; }
    void advance()
    {
        p_ += length_;
        decode();
    }

private:
    void decode()
    {
        if (p_ == end_)
            return;
        const unsigned char c = *p_;
        length_ = 1;
        current_ = c;
        if (c < 0x80)
            return;
        int more = 0;
        char32_t value = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            value = c & 0x07;
        }
        if (more == 0 || end_ - p_ <= more) {
            current_ = 0x110000 + c; // beyond every character
            return;
        }
        for (int i = 1; i <= more; ++i) {
            if ((p_[i] & 0xC0) != 0x80) {
                current_ = 0x110000 + c;
                return;
            }
            value = (value << 6) | (p_[i] & 0x3F);
        }
        current_ = value;
        length_ = more + 1;
    }

    const unsigned char* p_;
    const unsigned char* end_;
    char32_t current_ = 0;
    int length_ = 1;
};

// The comparison without the final tie-break. A name is read as a sequence
// of items: a run of digits (its value) or one other character (folded).
// A number sorts as the character '0' would among the others; two numbers
// by their value: more significant digits first, then digit by digit.
template <class Reader> int compareItems(Reader a, Reader b)
{
    for (;;) {
        if (a.done() || b.done())
            return a.done() ? (b.done() ? 0 : -1) : 1;
        const char32_t ca = a.peek();
        const char32_t cb = b.peek();
        const bool numberA = isDigit(ca);
        const bool numberB = isDigit(cb);
        if (numberA && numberB) {
            while (!a.done() && a.peek() == U'0')
                a.advance();
            while (!b.done() && b.peek() == U'0')
                b.advance();
            int firstDifference = 0;
            for (;;) {
                const bool digitA = !a.done() && isDigit(a.peek());
                const bool digitB = !b.done() && isDigit(b.peek());
                if (!digitA || !digitB) {
                    if (digitA != digitB)
                        return digitA ? 1 : -1; // the longer number is the larger
                    break;
                }
                if (firstDifference == 0 && a.peek() != b.peek())
                    firstDifference = a.peek() < b.peek() ? -1 : 1;
                a.advance();
                b.advance();
            }
            if (firstDifference != 0)
                return firstDifference;
            continue;
        }
        const char32_t keyA = numberA ? U'0' : fold(ca);
        const char32_t keyB = numberB ? U'0' : fold(cb);
        if (keyA != keyB)
            return keyA < keyB ? -1 : 1;
        a.advance();
        b.advance();
    }
}

} // namespace

int CompareNaturally(QStringView a, QStringView b)
{
    const int items = compareItems(Utf16Reader(a), Utf16Reader(b));
    if (items != 0)
        return items;
    return a.compare(b, Qt::CaseSensitive);
}

int CompareNaturally(std::string_view a, std::string_view b)
{
    const int items = compareItems(Utf8Reader(a), Utf8Reader(b));
    if (items != 0)
        return items;
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

} // namespace sonolux
