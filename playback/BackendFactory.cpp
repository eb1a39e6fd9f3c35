/*
 * Provides the engine's default backend factory. Each create call asks ChooseDevice, using the MOD
 * extension table and the MP3 library switch from the format settings, and returns a new backend
 * that the caller owns.
 */
#include "playback/BackendFactory.h"

#include "playback/CdAudioBackend.h"
#include "playback/MciBackend.h"
#include "playback/ModBackend.h"
#include "playback/Mp3Backend.h"
#include "playback/PlaybackFormats.h"

namespace sonolux {
namespace {

class DeviceBackendFactory : public BackendFactory
{
public:
    std::unique_ptr<PlaybackBackend> create(const QString& lowerExtension) override
    {
        const PlaybackFormats& formats = playbackFormats();
        // The extension must already be lower case, since the MOD table and the MP3 rules are
        // matched against it as given.
        switch (
            ChooseDevice(lowerExtension, formats.modExtensionTable(), formats.mp3LibrarySwitch())) {
        case DeviceChoice::ModPlugin:
            return std::make_unique<ModBackend>();
        case DeviceChoice::CdAudio:
            return std::make_unique<CdAudioBackend>();
        case DeviceChoice::Mp3Library:
            return std::make_unique<Mp3Backend>();
        case DeviceChoice::MciWithTag:
            // MPEG audio while the library is switched off: the MCI device plays it, the
            // properties take the tag's lines, and a running VU meter pauses while it opens.
            return std::make_unique<MciBackend>(MciBackend::ShowTag | MciBackend::PauseVuMeter);
        case DeviceChoice::Mci:
            // Plain MCI breaks out to the shared default construction after the switch.
            break;
        }
        return std::make_unique<MciBackend>();
    }
};

} // namespace

std::unique_ptr<BackendFactory> CreateDeviceBackendFactory()
{
    return std::make_unique<DeviceBackendFactory>();
}

} // namespace sonolux
