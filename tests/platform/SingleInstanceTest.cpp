#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

using namespace sonolux;

namespace {

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstEnds)
{
    auto first = std::make_unique<SingleInstance>(QStringLiteral("sonolux-test"));
    ASSERT_TRUE(first->acquire());
    SingleInstance second(QStringLiteral("sonolux-test"));
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

} // namespace
