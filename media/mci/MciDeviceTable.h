#pragma once

#include "media/mci/MciCommand.h"
#include "media/mci/MciDevice.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace sonolux {

// Posted to the callback object given with a command that carries "notify":
// when the command completes (for "play", when the play reaches its end or
// is interrupted).
class MciNotifyEvent : public QEvent
{
public:
    static QEvent::Type eventType();
    MciNotifyEvent(int flags, int deviceId);
    int flags() const { return flags_; }
    int deviceId() const { return deviceId_; }

private:
    int flags_;
    int deviceId_;
};

// Creates a device for a device type (the [mci] key as written).
using MciDriverFactory = std::function<std::unique_ptr<MciDevice>(const QString& deviceType)>;

// Names the device type a file's content calls for ("waveaudio" for sound
// alone, "MPEGVideo" for moving pictures), or empty when it cannot tell.
using MciContentSniffer = std::function<QString(const QString& path)>;

// The open devices of the program by name (alias, or the element or device
// type they were opened with), and the commands on them. Program thread only.
class MciDeviceTable
{
public:
    // A device's open() returns this to hand a file over to the waveaudio
    // driver (a file without a picture opened on a video device).
    static constexpr long kUseAudioDriver = -1;

    MciDeviceTable();
    ~MciDeviceTable();

    // Drivers by driver file name, lower case ("mciwave.drv").
    void registerDriver(const QString& driverFile, MciDriverFactory factory);

    // Containers whose extension says nothing about pictures (Ogg, MP4 and
    // M4A, WebM and Matroska, ASF) are given to the device their content
    // calls for, unless the user changed the extension table's entry.
    void setContentSniffer(MciContentSniffer sniffer) { sniffer_ = std::move(sniffer); }

    long send(const QString& command, QString* answer, QObject* callback);

    // The open device of a name, or null.
    MciDevice* find(const QString& name) const;
    void closeAll();
    int openCount() const { return int(devices_.size()); }

private:
    struct Entry
    {
        QString name;
        QString deviceType;
        bool shareable = false;
        std::unique_ptr<MciDevice> device;
        QPointer<QObject> playNotify;
    };

    long execute(const MciCommand& c, QString* answer, QObject* callback);
    long open(const MciCommand& c, QString* answer);
    long createDevice(const QString& deviceType, std::unique_ptr<MciDevice>* device);
    Entry* entry(const QString& name);
    void closeEntry(std::map<int, Entry>::iterator it);
    void supersede(Entry& e, int flags);
    void pollNotifications();

    std::map<int, Entry> devices_; // by device id
    QHash<QString, MciDriverFactory> drivers_;
    MciContentSniffer sniffer_;
    int nextId_ = 1;
    QTimer notifyTimer_;
};

} // namespace sonolux
