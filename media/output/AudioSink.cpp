/*
 * Picks the audio sink from a name, comparing case-insensitively after trimming spaces; any other
 * name, including an empty one, gives the sound card.
 */
#include "media/output/AudioSink.h"

#include "media/output/FileSink.h"
#include "media/output/NullSink.h"
#include "media/output/SdlSink.h"

namespace sonolux {

std::unique_ptr<AudioSink> CreateAudioSink(const QString& sinkName)
{
    const QString trimmed = sinkName.trimmed();
    if (trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::make_unique<NullSink>(NullSink::Pace::RealTime);
    if (trimmed.compare(QLatin1String("null-fast"), Qt::CaseInsensitive) == 0)
        return std::make_unique<NullSink>(NullSink::Pace::Fast);
    // The length check needs a path after the prefix, so a bare "file:" falls through to the sound
    // card.
    if (trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) && trimmed.size() > 5)
        return std::make_unique<FileSink>(trimmed.mid(5));
    return std::make_unique<SdlSink>();
}

} // namespace sonolux
