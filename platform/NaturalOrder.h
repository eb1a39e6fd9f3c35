#pragma once

#include <QStringView>

#include <string_view>

namespace sonolux {

// The order file managers list names in: letters without regard to case or
// accents ("été" beside "Ete"), and each run of ASCII digits by its value, so
// "track 2" comes before "track 10" and "Track 02" beside "track 2". Names
// that are alike in that sense are then ordered by their characters' codes,
// so that the order is total and the same on every run: a sort by it gives
// one answer whatever order the file system handed the names over in.
//
// Returns a negative number, zero (only for identical names) or a positive
// number, as a comparison does.
int CompareNaturally(QStringView a, QStringView b);
// The same for names in UTF-8, as the file system gives them; bytes that
// are not valid UTF-8 count as characters of their own.
int CompareNaturally(std::string_view a, std::string_view b);

inline bool NaturallyBefore(QStringView a, QStringView b)
{
    return CompareNaturally(a, b) < 0;
}

} // namespace sonolux
