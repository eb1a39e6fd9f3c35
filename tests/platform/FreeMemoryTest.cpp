#include "platform/FreeMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The program's own resident memory, without its libraries' pages.
long ResidentAnonymousKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atol(line.c_str() + 8);
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(FreeMemory, FreedMemoryInsideTheHeapGoesBackToTheSystem)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library can be asked to give pages back";
#endif
    if (kOwnAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    // 32 MB in small blocks, touched, then freed while a block above them
    // stays: the allocator cannot shrink the heap's end and keeps the pages.
    std::vector<char*> blocks;
    for (int i = 0; i < 32 * 1024 * 1024 / 96; ++i) {
        char* block = static_cast<char*>(std::malloc(96));
        for (int j = 0; j < 96; j += 8)
            block[j] = static_cast<char>(i + j);
        blocks.push_back(block);
    }
    char* const above = static_cast<char*>(std::malloc(96));
    above[0] = 1;
    for (char* block : blocks)
        std::free(block);
    std::vector<char*>().swap(blocks);
    const long held = ResidentAnonymousKilobytes();
    ASSERT_GT(held, 0);

    sonolux::ReturnFreeMemoryToSystem();

    EXPECT_LT(ResidentAnonymousKilobytes(), held - 16 * 1024);
    std::free(above);
}

} // namespace
