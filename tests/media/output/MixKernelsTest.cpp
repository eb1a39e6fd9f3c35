#include "media/output/MixKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace sonolux;

namespace {

float Reference(float mix, float source, float scale, MixMode mode)
{
    auto clip = [](float x) {
        return std::isnan(x) ? -1.0f : std::fmin(std::fmax(x, -1.0f), 1.0f);
    };
    switch (mode) {
    case MixMode::Assign:
        return source * scale;
    case MixMode::Add:
        return mix + source * scale;
    case MixMode::AssignClip:
        return clip(source * scale);
    }
    return 0;
}

// Loud, quiet, out of range and not a number, in an order that puts each
// kind in every lane of the vector loops and in their tails.
std::vector<float> Samples(std::size_t count, float seed)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = std::sin(seed + 0.7f * float(i)) * 1.6f;
        values[i] = i % 29 == 5 ? std::numeric_limits<float>::quiet_NaN() : x;
    }
    return values;
}

} // namespace

// The vector loops cover whole groups of samples and the scalar loop the
// rest: every length and misalignment must give the same samples.
TEST(MixKernels, EveryModeMatchesTheSampleBySampleResultAtAnyLengthAndOffset)
{
    for (const MixMode mode : {MixMode::Assign, MixMode::Add, MixMode::AssignClip}) {
        for (const std::size_t length : {0u, 1u, 3u, 4u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 1001u}) {
            for (const std::size_t offset : {0u, 1u, 3u}) {
                const std::vector<float> source = Samples(length + offset, 0.3f);
                std::vector<float> mix = Samples(length + offset, 1.9f);
                std::vector<float> expected = mix;
                for (std::size_t i = offset; i < length + offset; ++i)
                    expected[i] = Reference(mix[i], source[i], 0.8f, mode);
                MixSamples(mix.data() + offset, source.data() + offset, length, 0.8f, mode);
                for (std::size_t i = 0; i < mix.size(); ++i) {
                    if (std::isnan(expected[i]))
                        EXPECT_TRUE(std::isnan(mix[i])) << "mode " << int(mode) << " at " << i;
                    else
                        EXPECT_FLOAT_EQ(mix[i], expected[i])
                            << "mode " << int(mode) << " length " << length << " offset " << offset
                            << " at " << i;
                }
            }
        }
    }
}

TEST(MixKernels, GainAndClipKeepsEverySampleInRangeAtAnyLength)
{
    for (const std::size_t length : {0u, 1u, 5u, 8u, 13u, 1003u}) {
        std::vector<float> mix = Samples(length, 0.5f);
        const std::vector<float> before = mix;
        GainAndClip(mix.data(), length, 0.9f);
        for (std::size_t i = 0; i < length; ++i)
            EXPECT_FLOAT_EQ(mix[i], Reference(0, before[i], 0.9f, MixMode::AssignClip))
                << "length " << length << " at " << i;
    }
}

// One sample out of range anywhere (every lane of the vector loops, and
// their tails) is found; the ends of the range themselves are in it.
TEST(MixKernels, WithinUnitRangeFindsAnySampleOutsideIt)
{
    const float outside[] = {1.0000001f, -1.0000001f, 3.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (std::size_t count : {0u, 1u, 3u, 4u, 7u, 8u, 15u, 16u, 17u, 33u, 64u, 100u}) {
        std::vector<float> values(count);
        for (std::size_t i = 0; i < count; ++i)
            values[i] = i % 3 == 0 ? 1.0f : (i % 3 == 1 ? -1.0f : 0.5f);
        EXPECT_TRUE(WithinUnitRange(values.data(), count)) << count;
        for (std::size_t at = 0; at < count; ++at) {
            for (float bad : outside) {
                std::vector<float> spoiled = values;
                spoiled[at] = bad;
                EXPECT_FALSE(WithinUnitRange(spoiled.data(), count))
                    << bad << " at " << at << " of " << count;
            }
        }
    }
}
