#pragma once

#include <vector>

namespace sonolux {

// Which playlist entry the transport's Previous and Next lead to.
// Positions are 1-based; `current` 0 means no entry was chosen yet.
struct PlayOrderStep
{
    bool stop = false; // close everything instead of playing
    int position = 0;  // the entry to make current (when !stop); for a stop,
                       // the CurrentIndex to keep
};

// Next: shuffle draws Int(count * r + 1) from the whole list (r in [0, 1),
// the entry that just played included); otherwise the following entry, the
// first one after the last with loop on, a stop after the last with loop
// off (the index stays). An empty list stops.
PlayOrderStep NextEntry(int current, int count, bool loop, bool shuffle, double r);

// Previous ignores shuffle: the entry before (an index past the end is
// brought back to the last but one); before the first, the last entry with
// loop on, or a stop with index 0 with loop off (the next Play then opens
// the first entry).
PlayOrderStep PreviousEntry(int current, int count, bool loop);

// Where unattended play goes after the entry at `current` failed to play.
// failedInARow has one flag per entry (index 0 is position 1): the entries
// that failed since the last one that played, `current` included. The
// order is the one Next follows: the following entry (wrapping with loop
// on, a stop after the last with loop off), or with shuffle a draw among the
// entries not yet failed. Coming back to an entry that already failed means
// every entry has been tried: a stop, so a list of damaged files is never
// tried again and again. For a stop, position is `current`.
PlayOrderStep NextAfterFailure(int current, const std::vector<char>& failedInARow, bool loop,
                               bool shuffle, double r);

} // namespace sonolux
