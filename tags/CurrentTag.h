#pragma once

#include "tags/TagRecord.h"

namespace sonolux {

// The tag of the track the playback engine has open, for the whole program.
// Set when an MP2/MP3 track is opened or its properties are refreshed; the
// tag editor starts from it. Writing a tag does not change it.
TagRecord& CurrentTag();

} // namespace sonolux
