/*
 * Keeps the open MCI devices, keyed by a rising id and known by a case-insensitive name, and turns
 * command strings into calls on them. send parses a string, and execute finds the device and
 * dispatches the verb. open resolves a file or device type through the INI configuration to a
 * driver file, whose factory must already be registered with registerDriver. Notifications are
 * posted as MciNotifyEvent. A play's notify is parked in its entry while a 50 ms timer polls the
 * device; a later play, stop, seek or close replaces it with superseded or aborted.
 */
#include "media/mci/MciDeviceTable.h"

#include "media/mci/MciConfiguration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

namespace sonolux {

QEvent::Type MciNotifyEvent::eventType()
{
    // Registered once, on the first call, so every notify event carries the same type.
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

MciNotifyEvent::MciNotifyEvent(int flags, int deviceId)
    : QEvent(eventType()), flags_(flags), deviceId_(deviceId)
{}

namespace {

void post(QObject* target, int flags, int id)
{
    if (target)
        QCoreApplication::postEvent(target, new MciNotifyEvent(flags, id));
}

// Extensions of containers that hold sound alone as often as pictures.
bool isSharedContainer(const QString& extension)
{
    static const QStringList shared{
        QStringLiteral("ogg"), QStringLiteral("ogv"), QStringLiteral("oga"), QStringLiteral("ogx"),
        QStringLiteral("mp4"), QStringLiteral("m4a"), QStringLiteral("m4v"), QStringLiteral("webm"),
        QStringLiteral("mkv"), QStringLiteral("mka"), QStringLiteral("asf"), QStringLiteral("wma"),
        QStringLiteral("wmv")};
    return shared.contains(extension, Qt::CaseInsensitive);
}

QString extensionOf(const QString& path)
{
    // Example: "Song.MP3" gives "mp3"; a path without a dot gives an empty extension, which
    // MciDeviceTypeForExtension answers with empty.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

} // namespace

MciDeviceTable::MciDeviceTable()
{
    // The timer runs only while some entry holds a play notify: execute starts it and
    // pollNotifications stops it.
    notifyTimer_.setInterval(50);
    QObject::connect(&notifyTimer_, &QTimer::timeout, [this] { pollNotifications(); });
}

MciDeviceTable::~MciDeviceTable()
{
    closeAll();
}

void MciDeviceTable::registerDriver(const QString& driverFile, MciDriverFactory factory)
{
    // Lower-cased to match the lower-cased driver file that MciDriverFileForDeviceType returns.
    drivers_.insert(driverFile.toLower(), std::move(factory));
}

MciDevice* MciDeviceTable::find(const QString& name) const
{
    // Returns the first entry in id order whose name matches without regard to case, or null.
    for (const auto& [id, e] : devices_)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.device.get();
    return nullptr;
}

MciDeviceTable::Entry* MciDeviceTable::entry(const QString& name)
{
    for (auto& [id, e] : devices_)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

void MciDeviceTable::closeEntry(std::map<int, Entry>::iterator it)
{
    // The pending notify is posted while the device still exists, because supersede reads its id;
    // the device is stopped before the entry and its device are destroyed.
    supersede(it->second, MCI_NOTIFY_ABORTED);
    it->second.device->stop();
    devices_.erase(it);
}

void MciDeviceTable::closeAll()
{
    while (!devices_.empty())
        closeEntry(devices_.begin());
}

void MciDeviceTable::supersede(Entry& e, int flags)
{
    if (e.playNotify) {
        post(e.playNotify, flags, e.device->id());
        e.playNotify = nullptr;
    }
}

void MciDeviceTable::pollNotifications()
{
    bool pending = false;
    for (auto& [id, e] : devices_) {
        if (!e.playNotify)
            continue;
        // An unfinished play keeps its notify and keeps the timer running; a finished one is
        // reported with the device's own end code.
        if (e.device->playUnderway()) {
            pending = true;
            continue;
        }
        post(e.playNotify, e.device->playEndNotification(), id);
        e.playNotify = nullptr;
    }
    if (!pending)
        notifyTimer_.stop();
}

long MciDeviceTable::send(const QString& command, QString* answer, QObject* callback)
{
    if (answer)
        answer->clear();
    MciCommand c;
    long error = ParseMciCommand(command, &c);
    QString text;
    if (!error)
        error = execute(c, &text, callback);
    // The answer is filled only on success; after a parse error nothing is executed and no notify
    // is posted.
    if (answer && !error)
        *answer = text;
    return error;
}

long MciDeviceTable::createDevice(const QString& deviceType, std::unique_ptr<MciDevice>* device)
{
    // Works in two steps: the device type to the [mci] key as written, then that key to its driver
    // file and factory. An unknown type is an invalid device name; a missing factory, or one that
    // returns null, cannot load.
    const QString installed = FindInstalledMciDeviceType(deviceType);
    if (installed.isEmpty())
        return MCIERR_INVALID_DEVICE_NAME;
    const auto factory = drivers_.constFind(MciDriverFileForDeviceType(installed));
    if (factory == drivers_.constEnd())
        return MCIERR_CANNOT_LOAD_DRIVER;
    *device = (*factory)(installed);
    return *device ? MCI_NO_ERROR : MCIERR_CANNOT_LOAD_DRIVER;
}

long MciDeviceTable::open(const MciCommand& c, QString* answer)
{
    QString element = c.device;
    QString type = c.openType;
    // "type!element" names both at once.
    const qsizetype bang = element.indexOf(QLatin1Char('!'));
    // Splits only when the '!' is not first, no type keyword was given and the whole word is not
    // an existing file; "sequencer!song.mid" gives type "sequencer" and element "song.mid".
    if (bang > 0 && type.isEmpty() && !QFileInfo::exists(element)) {
        type = element.left(bang);
        element = element.mid(bang + 1);
    }
    // A word that is an installed device type opens that device, without file.
    if (type.isEmpty() && !FindInstalledMciDeviceType(element).isEmpty()) {
        type = element;
        element.clear();
    }
    if (!element.isEmpty()) {
        // Only regular files: a pipe or a device node would block the reader.
        const QFileInfo info(element);
        if (!info.isFile())
            return MCIERR_FILE_NOT_FOUND;
        if (type.isEmpty()) {
            const QString extension = extensionOf(element);
            type = MciDeviceTypeForExtension(extension);
            if (type.isEmpty())
                return MCIERR_EXTENSION_NOT_FOUND;
            // An entry the user changed is their choice; only the one the
            // first start wrote defers to the content.
            if (sniffer_ && isSharedContainer(extension) &&
                type.compare(MciSeededDeviceTypeForExtension(extension), Qt::CaseInsensitive) ==
                    0) {
                // Example: "clip.mp4" still mapped to the seeded "MPEGVideo" asks the sniffer; a
                // non-empty answer such as "waveaudio" replaces the type, and an empty one keeps
                // it.
                const QString byContent = sniffer_(element);
                if (!byContent.isEmpty())
                    type = byContent;
            }
        }
    }
    // The device is known by its alias, else by its file, else by its device type; "all" is
    // reserved for commands on every device.
    const QString name = !c.alias.isEmpty() ? c.alias : (element.isEmpty() ? type : element);
    if (name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return MCIERR_CANNOT_USE_ALL;

    std::unique_ptr<MciDevice> device;
    if (const long e = createDevice(type, &device))
        return e;
    const QString deviceType = device->deviceType();

    // A name already in use fails: without an alias this counts as the device being open, with one
    // as a duplicate alias.
    if (entry(name))
        return c.alias.isEmpty() ? MCIERR_DEVICE_OPEN : MCIERR_DUPLICATE_ALIAS;
    // A CD drive is one piece of hardware: two users need both to share it.
    if (deviceType == QLatin1String("cdaudio"))
        for (const auto& [id, e] : devices_)
            if (e.deviceType == deviceType && (!e.shareable || !c.shareable))
                return MCIERR_MUST_USE_SHAREABLE;

    long error = device->open(element, c.shareable);
    // A device may answer kUseAudioDriver to hand the file over; the waveaudio device is then made
    // straight from the mciwave.drv factory, without the INI lookup, and opened with the same
    // element and sharing.
    if (error == kUseAudioDriver) {
        device.reset();
        const auto factory = drivers_.constFind(QStringLiteral("mciwave.drv"));
        if (factory == drivers_.constEnd())
            return MCIERR_CANNOT_LOAD_DRIVER;
        device = (*factory)(QStringLiteral("waveaudio"));
        error = device ? device->open(element, c.shareable) : MCIERR_CANNOT_LOAD_DRIVER;
    }
    if (error)
        return error;
    // Each open takes nextId_ and advances it, and the map key equals the device's own id, which
    // the notify events carry.
    const int id = nextId_++;
    device->setId(id);
    Entry e;
    e.name = name;
    e.deviceType = deviceType;
    e.shareable = c.shareable;
    e.device = std::move(device);
    devices_.emplace(id, std::move(e));
    *answer = QString::number(id);
    return MCI_NO_ERROR;
}

long MciDeviceTable::execute(const MciCommand& c, QString* answer, QObject* callback)
{
    using V = MciCommand::Verb;
    if (c.verb == V::Open) {
        const long e = open(c, answer);
        // An open notify carries the new id, or 0 when the open failed.
        if (c.notify)
            post(callback, e ? MCI_NOTIFY_FAILURE : MCI_NOTIFY_SUCCESSFUL, e ? 0 : answer->toInt());
        return e;
    }
    const bool all = c.device.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    if (c.verb == V::Close) {
        if (all) {
            closeAll();
        } else {
            // Closes the first entry in id order whose name matches; like a single close, "close
            // all" posts one success notify with id 0.
            auto it = devices_.begin();
            while (it != devices_.end() &&
                   it->second.name.compare(c.device, Qt::CaseInsensitive) != 0)
                ++it;
            if (it == devices_.end())
                return MCIERR_INVALID_DEVICE_NAME;
            closeEntry(it);
        }
        if (c.notify)
            post(callback, MCI_NOTIFY_SUCCESSFUL, 0);
        return MCI_NO_ERROR;
    }
    if (all)
        return MCIERR_CANNOT_USE_ALL;
    Entry* e = entry(c.device);
    if (!e)
        return MCIERR_INVALID_DEVICE_NAME;
    MciDevice& d = *e->device;

    long error = MCI_NO_ERROR;
    switch (c.verb) {
    case V::Play:
        // A new play replaces a pending play notify with superseded; stop and seek below abort it,
        // while pause and resume leave it waiting.
        supersede(*e, MCI_NOTIFY_SUPERSEDED);
        error = d.play(c.play);
        break;
    case V::Pause:
        error = d.pause();
        break;
    case V::Resume:
        error = d.resume();
        break;
    case V::Stop:
        supersede(*e, MCI_NOTIFY_ABORTED);
        error = d.stop();
        break;
    case V::Seek:
        supersede(*e, MCI_NOTIFY_ABORTED);
        error = d.seek(c.seekKind, c.seekMs);
        break;
    case V::Set:
        switch (c.setItem) {
        case MciCommand::SetItem::TimeFormat:
            error = d.setTimeFormatMilliseconds();
            break;
        case MciCommand::SetItem::Speed:
            error = d.setSpeed(c.setValue);
            break;
        case MciCommand::SetItem::Tempo:
            error = d.setTempo(c.setValue);
            break;
        }
        break;
    case V::Status:
        error = d.status(c.statusItem, c.track, answer);
        break;
    case V::Capability:
        error = d.capability(c.capabilityItem, answer);
        break;
    case V::Info:
        error = d.info(c.infoItem, answer);
        break;
    case V::Where:
        error = d.where(c.whereSource, answer);
        break;
    case V::Window:
        // The handle is set before the state, and a failed handle skips the state change.
        if (c.windowHandleGiven)
            error = d.setWindowHandle(c.windowHandle);
        if (!error && c.windowShow)
            error = d.setWindowState(*c.windowShow);
        break;
    case V::Put:
        error = d.putDestination(c.putRect);
        break;
    case V::Capture:
        error = d.captureFrame(c.captureFile);
        break;
    case V::Open:
    case V::Close:
        break;
    }

    // Polls every 10 ms on the calling thread, so no events are handled until isPlaying turns
    // false.
    if (c.verb == V::Play && !error && c.wait) {
        // "wait" blocks the caller until the play ends, as MCI does.
        while (d.isPlaying())
            QThread::msleep(10);
    }
    // Failures are posted at once. A play still underway, with a callback, parks its notify for
    // the timer. Anything else, including a play that already ended after "wait", is posted as
    // successful.
    if (c.notify) {
        if (error)
            post(callback, MCI_NOTIFY_FAILURE, d.id());
        else if (c.verb == V::Play && d.playUnderway() && callback) {
            e->playNotify = callback;
            notifyTimer_.start();
        } else
            post(callback, MCI_NOTIFY_SUCCESSFUL, d.id());
    }
    return error;
}

} // namespace sonolux
