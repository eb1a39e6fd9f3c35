// The assembly's check that every seam has a provider.
#include "app/MissingSeams.h"
#include "core/TagReader.h"
#include "tests/support/fakes/RecordingPlayback.h"

#include <gtest/gtest.h>

namespace sonolux {
namespace {

// A tag reader that finds no tags, enough to provide the TagReader seam.
struct NoTags : TagReader
{
    std::optional<TagFields> readTag(const QString&) override { return std::nullopt; }
};

TEST(MissingSeams, NamesEachSeamWithoutAProviderUntilOneIsProvided)
{
    // With nothing provided, each of the nine seams is listed as "Interface (module)".
    const QStringList bare = MissingSeams();
    for (const char* seam : {"PlaybackControl (playback)", "PlaylistFiles (playlist)",
                             "FolderScanner (browser)", "TagReader (tags)", "CdTrackLookup (tags)",
                             "SyncFileFinder (karaoke)", "KaraokeFollower (karaoke)",
                             "KaraokeLyricsSource (karaoke)", "PlayerSetupWindow (playback)"})
        EXPECT_TRUE(bare.contains(QLatin1String(seam))) << seam;

    {
        // The scoped RecordingPlayback is enough to take PlaybackControl off the list, and the
        // SeamProvision does the same for TagReader while it lives.
        test::RecordingPlayback playback;
        NoTags tags;
        const SeamProvision<TagReader> provision(&tags);
        const QStringList missing = MissingSeams();
        EXPECT_FALSE(missing.contains(QStringLiteral("PlaybackControl (playback)")));
        EXPECT_FALSE(missing.contains(QStringLiteral("TagReader (tags)")));
        // Exactly two entries fewer: no other seam is provided by these objects.
        EXPECT_EQ(missing.size(), bare.size() - 2);
    }
    // A provider that goes takes its seam with it.
    EXPECT_EQ(MissingSeams(), bare);
}

} // namespace
} // namespace sonolux
