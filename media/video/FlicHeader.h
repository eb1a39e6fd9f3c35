#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace sonolux {

// How long an Autodesk animation (FLI, FLC and their variants) plays, from
// its 128-byte file header: frames times the delay between frames. FFmpeg
// reads the delay but leaves the length unknown, and a video device must
// answer "status length" before it plays. Empty when the bytes are no such
// header or name no frame.
std::optional<qint64> FlicLengthMs(const QByteArray& header);

} // namespace sonolux
