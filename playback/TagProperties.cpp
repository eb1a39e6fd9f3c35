/*
 * Builds the properties panel of an MPEG track from its stream information and ID3 tag, and lays
 * the tag lines over a device's panel. WithTagLines calls MpegTrackProperties with an empty
 * MpegInfo to get its tag captions. The title, artist, album and genre lines therefore follow the
 * same rules in both panels.
 */
#include "playback/TagProperties.h"

#include "core/Seam.h"
#include "core/TextTable.h"
#include "platform/PathHelpers.h"

namespace sonolux {

std::optional<TagFields> ReadTrackTag(const QString& path)
{
    // Without a registered tag reader there is no tag.
    if (TagReader* reader = Seam<TagReader>::provider())
        return reader->readTag(path);
    return std::nullopt;
}

TrackProperties MpegTrackProperties(const QString& path, const MpegInfo& mpeg,
                                    const std::optional<TagFields>& tag)
{
    TrackProperties p;
    // A tag whose raw text is empty counts as no tag, the same as nullopt.
    const bool hasTag = tag && !tag->rawText.isEmpty();
    p.captions[0] = path;
    p.hints[0] = LoadText(Text::HintFilePath);
    p.captions[1] =
        hasTag && tag->title.trimmed().size() >= 2 ? tag->title.trimmed() : FileNameOf(path);
    p.hints[1] = LoadText(Text::HintTrackOrFileName);
    p.captions[2] = hasTag ? tag->artist.trimmed() : QString();
    p.hints[2] = LoadText(Text::HintArtistName);
    p.captions[3] = QStringLiteral("<< MP3_32.DLL Setup >>");
    p.hints[3] = LoadText(Text::HintConfigureMpeg);
    p.captions[4] = QStringLiteral("MPEG %1 - Layer %2").arg(mpeg.Version).arg(mpeg.Layer);
    p.hints[4] = LoadText(Text::HintMpegLayer);
    p.captions[5] = QStringLiteral("%1 Hz - %2 Kbits - %3")
                        .arg(mpeg.SampleRate)
                        .arg(mpeg.BitRate)
                        .arg(mpeg.ChannelMode);
    p.hints[5] = LoadText(Text::HintFrequencyBitsMode);
    // Without a tag, captions 6 and 7 stay empty.
    if (hasTag) {
        p.captions[6] = tag->album.trimmed() + QStringLiteral(" - ") + tag->year.trimmed();
        p.captions[7] = tag->genre.trimmed() + QStringLiteral(" - ") + tag->comment.trimmed();
    }
    p.captions[8] = QStringLiteral("<< ID3 TAG Edit >>");
    p.hints[8] = LoadText(Text::HintEditId3Tag);
    return p;
}

TrackProperties WithTagLines(TrackProperties p, const QString& path,
                             const std::optional<TagFields>& tag, bool editable)
{
    const TrackProperties mpeg = MpegTrackProperties(path, MpegInfo(), tag);
    for (int i : {1, 2, 6, 7})
        p.captions[i] = mpeg.captions[i];
    if (editable) {
        p.captions[8] = mpeg.captions[8];
        p.hints[8] = mpeg.hints[8];
    }
    // Hints 0 to 2 are set here, and hints 6 and 7 are cleared whatever the device had put there.
    // When the file is not editable, the device's caption and hint 8 stay.
    p.hints[0] = LoadText(Text::HintFilePath);
    p.hints[1] = LoadText(Text::HintTrackOrFileName);
    p.hints[2] = LoadText(Text::HintArtistName);
    p.hints[6].clear();
    p.hints[7].clear();
    return p;
}

} // namespace sonolux
