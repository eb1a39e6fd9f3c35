#pragma once

#include <QString>

namespace sonolux {

// The engine's DeviceKind texts.
inline const QString kDeviceMp3 = QStringLiteral("mp3dll");
inline const QString kDeviceMod = QStringLiteral("modplugin");
inline const QString kDeviceCd = QStringLiteral("cdaudio");
inline const QString kDeviceVideo = QStringLiteral("video");
inline const QString kDeviceAudio = QStringLiteral("audio");

} // namespace sonolux
