#pragma once

namespace sonolux {

// The playlist's sort state: a flag, a key column and an order.
struct SortState
{
    enum Key
    {
        ByName = 0,
        ByFolder = 1,
        BySize = 2,
        ByType = 3,
        ByDate = 4
    };
    enum Order
    {
        Ascending = 0,
        Descending = 1
    };

    bool sorted = false; // while on, the list keeps itself ordered
    int key = ByName;
    int order = Ascending;
};

} // namespace sonolux
