#pragma once

#include <QString>

namespace sonolux {

// What PlaybackBackend::kind() answers, and so PlaybackEngine::deviceKind():
// the texts the display and the track information windows go by.
inline const QString kDeviceMp3 = QStringLiteral("mp3dll");
inline const QString kDeviceMod = QStringLiteral("modplugin");
inline const QString kDeviceCd = QStringLiteral("cdaudio");
inline const QString kDeviceVideo = QStringLiteral("video");
inline const QString kDeviceAudio = QStringLiteral("audio");

} // namespace sonolux
