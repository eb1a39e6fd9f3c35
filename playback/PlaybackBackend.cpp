/*
 * Defaults for backends with no MCI device. send fails with an invalid-device-name code and query
 * answers empty, so the "set speed" command from setSpeed has no effect unless a backend overrides
 * send.
 */
#include "playback/PlaybackBackend.h"

#include "media/mci/MciErrors.h"
#include "playback/BackendHost.h"
#include "playback/VideoWindowPort.h"

namespace sonolux {

long PlaybackBackend::send(const QString& command, const QString& parameters)
{
    Q_UNUSED(command);
    Q_UNUSED(parameters);
    return MCIERR_INVALID_DEVICE_NAME;
}

QString PlaybackBackend::query(const QString& command, const QString& item)
{
    Q_UNUSED(command);
    Q_UNUSED(item);
    return QString();
}

void PlaybackBackend::setSpeed(int speed)
{
    send(QStringLiteral("set"), QStringLiteral("speed %1").arg(speed));
}

PlayStart PlaybackBackend::refusePlay(BackendHost& host)
{
    if (VideoWindowPort* video = host.videoWindow())
        video->hideVideo();
    return {};
}

} // namespace sonolux
