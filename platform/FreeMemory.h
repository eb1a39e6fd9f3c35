#pragma once

namespace sonolux {

// Hands the heap's free pages back to the system. After a large batch of
// work (a playlist of 100,000 entries read, a folder tree scanned) the
// allocator keeps the memory of every temporary it served, and the
// program's resident size stays at its peak; called then, the size falls
// to what is really in use. Does nothing where the C library offers no way.
void ReturnFreeMemoryToSystem();

} // namespace sonolux
