/*
 * Parses PLS text one line at a time. line() trims blanks, notes whether the current section is
 * [playlist], and keeps each File<n>=value with its number and the index at which it arrived.
 * files() then sorts those by number and drops later repeats, so every line must be fed before
 * files() is called.
 */
#include "playlist/PlsFile.h"

#include <algorithm>

namespace sonolux {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool equalsIgnoringCase(QByteArrayView text, QByteArrayView lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i])
            return false;
    }
    return true;
}

} // namespace

void PlsReader::line(QByteArrayView text)
{
    const QByteArrayView line = trimmed(text);
    if (line.isEmpty())
        return;
    if (line.front() == '[') {
        const qsizetype close = line.indexOf(']');
        // For "[Playlist]", close is 9 and the name is the 8 characters after '['. Without a ']',
        // the name runs to the end of the line.
        const QByteArrayView name = trimmed(line.sliced(1, (close < 0 ? line.size() : close) - 1));
        otherSection_ = !equalsIgnoringCase(name, "playlist");
        return;
    }
    if (otherSection_)
        return;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return;
    const QByteArrayView key = trimmed(line.first(equals));
    // "file" plus one to nine digits; nine digits stay below 1,000,000,000, so number cannot
    // overflow a uint32.
    if (key.size() < 5 || key.size() > 4 + 9 || !equalsIgnoringCase(key.first(4), "file"))
        return;
    std::uint32_t number = 0;
    for (const char c : key.sliced(4)) {
        if (c < '0' || c > '9')
            return;
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // File0 and File00 name no entry.
    if (number == 0)
        return;
    const QByteArrayView value = trimmed(line.sliced(equals + 1));
    if (value.isEmpty())
        return;
    entries_.push_back({number, static_cast<std::uint32_t>(entries_.size()), value.toByteArray()});
}

std::vector<QByteArray> PlsReader::files() const
{
    std::vector<const Entry*> order;
    order.reserve(entries_.size());
    for (const Entry& entry : entries_)
        order.push_back(&entry);
    // Ties go by arrival, so the first line for a number sorts ahead of its repeats.
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->number != b->number ? a->number < b->number : a->order < b->order;
    });
    std::vector<QByteArray> files;
    files.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // With File2=a, File1=b, File2=c, this gives b, a.
        if (i > 0 && order[i]->number == order[i - 1]->number)
            continue;
        files.push_back(order[i]->file);
    }
    return files;
}

} // namespace sonolux
