#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace sonolux {

// What releasing the position slider asks of the device open in the engine.
struct SeekAction
{
    enum Kind
    {
        ModSetPosition, // ModPlug_SetCurrentPosition(handle, value)
        Mp3Seek,        // seekmp3(value, 0), value in samples
        MciPlayFrom,    // "play" "from <value>"
        MciSeekTo       // "seek" "to <value>"
    };
    Kind kind = MciSeekTo;
    qint64 value = 0;
};

// Release of the position slider at `value`: the MOD plug-in takes its own
// units, the MPEG library whole seconds turned into samples, any MCI device
// plays from there when it was playing and only moves there when paused.
SeekAction SeekOnRelease(const QString& deviceKind, qint64 value, bool playing, int sampleRate);

// Dragging with the left button: only a paused MCI device follows the thumb
// ("seek to"); a playing one, the MOD plug-in and the MPEG library wait for
// the release.
std::optional<SeekAction> SeekOnDrag(const QString& deviceKind, qint64 value, bool playing);

// The volume slider of the display.
inline constexpr int kVolumeMinimum = 0;
inline constexpr int kVolumeMaximum = 32512;
inline constexpr int kVolumeLargeChange = 5000;
inline constexpr int kVolumeSmallChange = 1000;
inline constexpr int kVolumeStep = 2048;

// The down and up pictures: a step of 2048, held inside the slider's range.
int VolumeDown(int value);
int VolumeUp(int value);

// The answer of RecupMasterVolume ("left,right", each twice a slider value)
// as the slider's value: the whole-number mean of the two halves. nullopt
// for a text that does not hold two numbers.
std::optional<int> SliderValueFromMasterVolume(const QString& answer);

} // namespace sonolux
