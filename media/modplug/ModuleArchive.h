#pragma once

#include <QByteArray>

#include <optional>

namespace sonolux {

// Packed modules (MDZ, S3Z, XMZ, ITZ) are ZIP archives holding one module.
// libopenmpt as built here does not open ZIP, so the archive is unpacked in
// memory: the first file of the archive that is stored or deflated.
bool LooksLikeZip(const QByteArray& bytes);
// The first file's bytes; nothing when the archive is damaged (CRC included), encrypted,
// uses another method, or would unpack to more than `limit` bytes.
std::optional<QByteArray> UnpackFirstFile(const QByteArray& zip, qint64 limit = 64 << 20);

} // namespace sonolux
