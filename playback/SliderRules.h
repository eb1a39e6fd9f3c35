#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace sonolux {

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
