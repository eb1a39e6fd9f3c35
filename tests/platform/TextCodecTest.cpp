/*
 * Checks Windows-1252 decoding and encoding, and the decoder that reads UTF-8 and falls back to
 * Windows-1252 when the bytes are not valid UTF-8.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace sonolux;

namespace {

TEST(TextCodec, Windows1252RoundTripsEveryDefinedByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
    EXPECT_EQ(DecodeWindows1252("\x80\x99\xe9"), QString::fromUtf8("€™é"));
    // Characters the code page lacks are encoded as '?'.
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("€ ♫ 日")), QByteArray("\x80 ? ?"));
}

TEST(TextCodec, Utf8IsPreferredAndWindows1252IsTheFallback)
{
    EXPECT_EQ(DecodeUtf8OrWindows1252("caf\xc3\xa9"), QString::fromUtf8("café"));
    EXPECT_EQ(DecodeUtf8OrWindows1252("caf\xe9"), QString::fromUtf8("café"));
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_FALSE(IsValidUtf8("caf\xe9"));
    EXPECT_FALSE(IsValidUtf8("\xc3")); // cut in the middle of a character
}

} // namespace
