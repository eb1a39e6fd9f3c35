/*
 * Builds a screenshot path in `folder` from the media file's base name, adding one 'x' to the stem
 * for each path `exists` reports as taken, and gives up with an empty string once the name's
 * encoded length passes kMaxNameBytes.
 */
#include "video/ScreenshotName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sonolux {

namespace {
// The longest file name (bytes) the usual Linux file systems accept.
constexpr int kMaxNameBytes = 255;
} // namespace

QString NextScreenshotPath(const QString& folder, const QString& mediaPath,
                           const std::function<bool(const QString&)>& exists)
{
    // completeBaseName drops only the last suffix, so "/v/a.b.avi" gives "a.b.bmp"; an empty media
    // path falls back to "image".
    QString stem = QFileInfo(mediaPath).completeBaseName();
    if (stem.isEmpty())
        stem = QStringLiteral("image");
    const QDir dir(folder);
    for (;;) {
        const QString name = stem + QStringLiteral(".bmp");
        // Each pass adds one character, so the loop ends here if no free name turns up first.
        if (QFile::encodeName(name).size() > kMaxNameBytes)
            return {};
        const QString path = dir.filePath(name);
        if (!exists(path))
            return path;
        stem += QLatin1Char('x');
    }
}

} // namespace sonolux
