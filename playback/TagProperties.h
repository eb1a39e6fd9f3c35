#pragma once

#include "core/TagReader.h"
#include "playback/PlaybackBackend.h"
#include "playback/TrackDisplay.h"

#include <optional>

namespace sonolux {

// The ID3 tag of a track through the tag reader seam; nullopt without a
// reader or a tag.
std::optional<TagFields> ReadTrackTag(const QString& path);

// The properties panel of an MPEG stream: path, tag title or file name,
// artist, the library's setup item, version and layer, rate, bit rate and
// mode, album and year, genre and comment, the tag editor item.
TrackProperties MpegTrackProperties(const QString& path, const MpegInfo& mpeg,
                                    const std::optional<TagFields>& tag);

// An MPEG file played by an MCI device keeps the device's properties but
// shows the tag's title, artist, album and genre lines, and, when the file
// holds MPEG audio (`editable`), the tag editor item.
TrackProperties WithTagLines(TrackProperties device, const QString& path,
                             const std::optional<TagFields>& tag, bool editable);

} // namespace sonolux
