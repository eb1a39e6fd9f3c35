/*
 * The program's entry points for MCI command strings and error texts, all backed by one
 * MciDeviceTable. The table is built on first use: configuration is seeded, one device factory is
 * registered per driver name, a content sniffer is installed to choose a device type by probing a
 * file, and closing all devices is scheduled for application shutdown. mciSendString hands each
 * command to that table.
 */
#include "media/mci/MciApi.h"

#include "media/cdaudio/CdAudioDevice.h"
#include "media/mci/MciConfiguration.h"
#include "media/sequencer/SequencerDevice.h"
#include "media/video/VideoDevice.h"
#include "media/waveaudio/MediaProbe.h"
#include "media/waveaudio/WaveAudioDevice.h"

#include <QCoreApplication>

namespace sonolux {

MciDeviceTable& MciDevices()
{
    // The lambda runs once, on the first call. The table is allocated and never deleted, so it is
    // still valid when the post routine below runs at shutdown.
    static MciDeviceTable* table = [] {
        // Seeded before any driver is registered, so the configuration is in place before the
        // first command is handled.
        SeedMciConfiguration();
        auto* t = new MciDeviceTable;
        // Each driver name maps to a factory; the factories ignore their string argument and build
        // a fresh device each time.
        t->registerDriver(QStringLiteral("mciwave.drv"),
                          [](const QString&) { return std::make_unique<WaveAudioDevice>(); });
        t->registerDriver(QStringLiteral("mciseq.drv"),
                          [](const QString&) { return std::make_unique<SequencerDevice>(); });
        t->registerDriver(QStringLiteral("mciqtz.drv"), [](const QString&) {
            return std::make_unique<VideoDevice>(VideoDevice::Flavour::MpegVideo);
        });
        t->registerDriver(QStringLiteral("mciavi.drv"), [](const QString&) {
            return std::make_unique<VideoDevice>(VideoDevice::Flavour::AviVideo);
        });
        t->registerDriver(QStringLiteral("mciaap.drv"), [](const QString&) {
            return std::make_unique<VideoDevice>(VideoDevice::Flavour::Animation);
        });
        t->registerDriver(QStringLiteral("mcicda.drv"),
                          [](const QString&) { return std::make_unique<CdAudioDevice>(); });
        // Picks the device type for a file by probing it: files with video go to "MPEGVideo",
        // other readable media to "waveaudio", and an empty string is returned when the probe
        // fails.
        t->setContentSniffer([](const QString& path) {
            MediaInfo info;
            if (ProbeMedia(path, &info) != MCI_NO_ERROR)
                return QString();
            return info.hasVideo ? QStringLiteral("MPEGVideo") : QStringLiteral("waveaudio");
        });
        // Devices hold decoder threads, output streams and windows: close
        // them while the application and the output stage still exist.
        qAddPostRoutine([] { MciDevices().closeAll(); });
        return t;
    }();
    return *table;
}

long mciSendString(const QString& command, QString* returnString, QObject* callback)
{
    return MciDevices().send(command, returnString, callback);
}

QString mciGetErrorString(long error)
{
    return MciErrorText(error);
}

bool mciGetErrorString(long error, QString* text)
{
    // An empty text means the code is unknown, so the result is false; text may be null when only
    // the answer is wanted.
    const QString t = MciErrorText(error);
    if (text)
        *text = t;
    return !t.isEmpty();
}

} // namespace sonolux
