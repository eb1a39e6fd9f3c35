/*
 * Checks that the mpv and FFmpeg libraries are not mapped into the process until the first call to
 * one of their functions, and that after that call the functions behave as they would if linked
 * directly. LibraryMapped walks the loaded objects with dl_iterate_phdr and matches a prefix of
 * each file name. Each test first expects nothing loaded, makes one call, then expects the load
 * flag and the mapping, and then exercises the API. Loading is process-wide and nothing here
 * unloads, so each test's opening expectations hold only if nothing earlier in the process has
 * called into that library.
 */
#include "media/libraries/MpvOnDemand.h"
#include "media/libraries/FfmpegOnDemand.h"

#include <gtest/gtest.h>

#include <mpv/client.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <link.h>

#include <cstring>

#include <string>

using namespace sonolux;

namespace {

// Matches a prefix of the base name so that versioned files count: for /usr/lib/libmpv.so.2 the
// part after the last slash is libmpv.so.2, and its first nine characters equal libmpv.so.
bool LibraryMapped(const char* nameStart)
{
    struct Search
    {
        const char* name;
        bool found = false;
    } search{nameStart};
    // The lambda captures nothing, so it converts to the plain function pointer that
    // dl_iterate_phdr needs; the search state travels through the data pointer instead.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            // The main program's entry may have an empty or null name; an empty path never equals
            // a non-empty prefix, so it is skipped.
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            const auto slash = path.rfind('/');
            if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::strlen(s->name),
                             s->name) == 0)
                s->found = true;
            // Returning 0 keeps the walk going over every loaded object.
            return 0;
        },
        &search);
    return search.found;
}

// The whole life in one test: the library's state is the process's.
TEST(MpvOnDemand, TheLibraryComesWithTheFirstCallAndWorksAsLinked)
{
    EXPECT_FALSE(MpvLoaded());
    EXPECT_FALSE(LibraryMapped("libmpv.so")) << "linked at start after all";

    const unsigned long version = mpv_client_api_version();
    EXPECT_TRUE(MpvLoaded());
    EXPECT_TRUE(LibraryMapped("libmpv.so"));
    // mpv keeps the major version in the bits above 16, so only a different major version fails
    // here; a newer minor version passes.
    EXPECT_EQ(version >> 16, MPV_CLIENT_API_VERSION >> 16) << "a library of another major version";

    mpv_handle* player = mpv_create();
    ASSERT_NE(player, nullptr);
    // Null video and audio outputs let the player initialize without a window or a sound device.
    EXPECT_GE(mpv_set_option_string(player, "vo", "null"), 0);
    EXPECT_GE(mpv_set_option_string(player, "ao", "null"), 0);
    ASSERT_GE(mpv_initialize(player), 0);
    double volume = 37;
    EXPECT_GE(mpv_set_property(player, "volume", MPV_FORMAT_DOUBLE, &volume), 0);
    double read = 0;
    EXPECT_GE(mpv_get_property(player, "volume", MPV_FORMAT_DOUBLE, &read), 0);
    EXPECT_DOUBLE_EQ(read, 37);
    // An unknown property must come back as a negative error code through the loaded library.
    EXPECT_LT(mpv_get_property(player, "no-such-property", MPV_FORMAT_DOUBLE, &read), 0);
    EXPECT_STRNE(mpv_error_string(MPV_ERROR_PROPERTY_NOT_FOUND), "");
    mpv_terminate_destroy(player);
}

TEST(FfmpegOnDemand, TheLibrariesComeWithTheFirstCallAndWorkAsLinked)
{
    EXPECT_FALSE(FfmpegLoaded());
    EXPECT_FALSE(LibraryMapped("libavformat.so")) << "linked at start after all";
    EXPECT_FALSE(LibraryMapped("libavcodec.so")) << "linked at start after all";

    EXPECT_EQ(AV_VERSION_MAJOR(avformat_version()), LIBAVFORMAT_VERSION_MAJOR);
    EXPECT_TRUE(FfmpegLoaded());
    EXPECT_TRUE(LibraryMapped("libavformat.so"));
    EXPECT_EQ(AV_VERSION_MAJOR(avcodec_version()), LIBAVCODEC_VERSION_MAJOR);

    // A real open and a refusal through the forwarders.
    AVFormatContext* input = nullptr;
    // A missing file must fail and leave the context pointer null, as FFmpeg's own open does on
    // failure.
    EXPECT_LT(avformat_open_input(&input, "/no/such/file.ogg", nullptr, nullptr), 0);
    EXPECT_EQ(input, nullptr);
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_PCM_S16LE);
    ASSERT_NE(decoder, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    ASSERT_NE(context, nullptr);
    // avcodec_free_context sets the pointer it is given to null, which the next line checks.
    avcodec_free_context(&context);
    EXPECT_EQ(context, nullptr);
    EXPECT_STREQ(avcodec_descriptor_get(AV_CODEC_ID_MP3)->name, "mp3");
}

} // namespace
