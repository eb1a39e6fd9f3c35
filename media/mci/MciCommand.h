#pragma once

#include "media/mci/MciDevice.h"

#include <QRect>
#include <QString>

#include <optional>

namespace sonolux {

// One command string, parsed. The grammar is MCI's: a command word, a
// device name (an alias, a device type, a file for "open", or "all"), then
// the command's keywords in any order, with "wait" and "notify" allowed
// everywhere. Words are compared without regard to case; a name with blanks
// is written between double quotes, a quote inside it doubled.
struct MciCommand
{
    enum class Verb
    {
        Open,
        Close,
        Play,
        Pause,
        Resume,
        Stop,
        Seek,
        Set,
        Status,
        Capability,
        Info,
        Where,
        Window,
        Put,
        Capture,
    };
    enum class SetItem
    {
        TimeFormat,
        Speed,
        Tempo
    };

    Verb verb = Verb::Open;
    QString device; // open: the element or device type as written
    bool wait = false;
    bool notify = false;

    // open
    QString openType; // "type" keyword or the part before '!'
    QString alias;
    bool shareable = false;

    MciPlayRequest play;

    MciSeekKind seekKind = MciSeekKind::Position;
    qint64 seekMs = 0;

    SetItem setItem = SetItem::TimeFormat;
    long setValue = 0;

    MciStatusItem statusItem = MciStatusItem::Mode;
    std::optional<int> track;
    MciCapabilityItem capabilityItem = MciCapabilityItem::DeviceType;
    MciInfoItem infoItem = MciInfoItem::Name;
    bool whereSource = true;

    // window: handle given (nullopt = "default"), or a state change.
    bool windowHandleGiven = false;
    std::optional<quint64> windowHandle;
    std::optional<bool> windowShow;

    std::optional<QRect> putRect;

    // capture: the file the current picture is saved to ("as").
    QString captureFile;
};

// Parses `text`; returns 0 or the MCI error for the first fault (unknown
// command word, unknown keyword, missing or bad number, missing quote...).
// For "open" without quotes, a file name with blanks is recognised when the
// words up to the open keywords name an existing file.
long ParseMciCommand(const QString& text, MciCommand* command);

// `name` as one quoted word of a command string, whatever characters it
// holds: a quote inside is doubled, which the parser reads back as one.
QString MciQuoted(const QString& name);

} // namespace sonolux
