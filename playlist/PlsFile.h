#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace sonolux {

// The entries of a PLS playlist, taken line by line:
//   [playlist]
//   File1=/music/one.mp3
//   Title1=One
//   NumberOfEntries=1
// Keys are compared without regard to case and blanks around keys and values
// do not count. Only "File<n>" lines make entries (n from 1, up to nine
// digits), in the order of n whatever the order of the lines; the first of
// a number given twice counts. Lines in other sections, and the counts and
// titles, are ignored: a count is often wrong, and the number of a file is
// what places it.
class PlsReader
{
public:
    // One line without its line end.
    void line(QByteArrayView text);

    // The files' texts (as written: paths or URLs), in entry order.
    std::vector<QByteArray> files() const;

private:
    struct Entry
    {
        std::uint32_t number;
        std::uint32_t order; // among the lines, for the first of a number
        QByteArray file;
    };

    std::vector<Entry> entries_;
    bool otherSection_ = false;
};

} // namespace sonolux
