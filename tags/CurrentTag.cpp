/*
 * One shared TagRecord, created on first call and returned by reference.
 */
#include "tags/CurrentTag.h"

namespace sonolux {

TagRecord& CurrentTag()
{
    static TagRecord tag;
    return tag;
}

} // namespace sonolux
