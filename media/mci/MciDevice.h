#pragma once

#include "media/mci/MciErrors.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

namespace sonolux {

// Items of "status" that the layer knows; a device answers the ones of its
// own command table and reports MCIERR_UNRECOGNIZED_KEYWORD for the others.
enum class MciStatusItem
{
    StartPosition,
    Length,
    Position,
    Ready,
    Mode,
    TimeFormat,
    WindowHandle,
    NumberOfTracks,
    CurrentTrack,
    MediaPresent,
    SamplesPerSec,
    BitsPerSample,
    Channels,
    Tempo,
    Speed,
};

enum class MciCapabilityItem
{
    HasVideo,
    HasAudio,
    DeviceType,
    CanPlay,
    CanEject,
    CanRecord,
    CanSave,
    UsesFiles,
    CompoundDevice,
    CanStretch,
    CanFreeze,
    CanReverse,
};

enum class MciInfoItem
{
    Name,
    Copyright,
    Product,
    Input,
    Output,
    File,
    Identity,
    Version
};

struct MciPlayRequest
{
    std::optional<qint64> from; // milliseconds
    std::optional<qint64> to;
    bool fullscreen = false;
    bool slow = false;
    bool fast = false;
    bool window = false;
};

enum class MciSeekKind
{
    Position,
    Start,
    End
};

// One open MCI device. The layer parses the command strings and calls these
// on the program's thread only; devices that play in the background keep
// their own threads and answer from what those report. Every method returns
// an MCI error code (0 = success). Positions and lengths are milliseconds
// (the only time format the program uses).
class MciDevice
{
public:
    virtual ~MciDevice();

    // The answer to "capability device type" ("waveaudio", "sequencer",
    // "digitalvideo", "animation", "cdaudio").
    virtual QString deviceType() const = 0;

    // Opens the element (a file path; empty for a simple device).
    virtual long open(const QString& element, bool shareable) = 0;

    virtual long play(const MciPlayRequest& request) = 0;
    virtual long pause() = 0;
    virtual long resume() = 0;
    virtual long stop() = 0;
    virtual long seek(MciSeekKind kind, qint64 ms) = 0;

    // "status": common items are answered here from the hooks below;
    // devices extend statusItem() for theirs. `track` is set for
    // "position track n" and "length track n".
    virtual long status(MciStatusItem item, std::optional<int> track, QString* answer);
    virtual long capability(MciCapabilityItem item, QString* answer);
    virtual long info(MciInfoItem item, QString* answer);

    // "set": time format (milliseconds only), speed and tempo.
    virtual long setTimeFormatMilliseconds() { return MCI_NO_ERROR; }
    virtual long setSpeed(long) { return MCIERR_UNRECOGNIZED_KEYWORD; }
    virtual long setTempo(long) { return MCIERR_UNRECOGNIZED_KEYWORD; }

    // Video commands; devices without a picture do not know them.
    virtual long where(bool, QString*) { return MCIERR_UNRECOGNIZED_COMMAND; }
    virtual long setWindowHandle(std::optional<quint64>) { return MCIERR_UNRECOGNIZED_COMMAND; }
    virtual long setWindowState(bool) { return MCIERR_UNRECOGNIZED_COMMAND; }
    virtual long putDestination(std::optional<QRect>) { return MCIERR_UNRECOGNIZED_COMMAND; }
    // "capture ... as file": the picture shown now, at the source's size, in
    // the image format the file's extension names.
    virtual long captureFrame(const QString&) { return MCIERR_UNRECOGNIZED_COMMAND; }

    // For "wait" and "notify": true while a play started by play() runs.
    virtual bool isPlaying() const = 0;
    // For "notify": true until the play has ended. A pause ends it on most
    // devices; a device whose paused play the user can still end (leaving
    // a full screen play) keeps its notify waiting through the pause.
    virtual bool playUnderway() const { return isPlaying(); }
    // How a play that stopped of itself is reported to its "notify": it ran
    // to its end, or the user cut it short on the device (leaving a full
    // screen play) and it is MCI_NOTIFY_ABORTED.
    virtual int playEndNotification() const { return MCI_NOTIFY_SUCCESSFUL; }

    int id() const { return id_; }
    void setId(int id) { id_ = id; }

protected:
    // Hooks for the common status items.
    virtual qint64 positionMs() const = 0;
    virtual qint64 lengthMs() const = 0;
    virtual qint64 startPositionMs() const { return 0; }
    virtual bool ready() const { return true; }
    virtual QString mode() const = 0;
    virtual long statusItem(MciStatusItem item, std::optional<int> track, QString* answer);

    static QString boolText(bool value)
    {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }

private:
    int id_ = 0;
};

} // namespace sonolux
