/*
 * Supplies the MOD extension table and the MPEG library switch through one replaceable
 * process-wide formats object, and maps a lower-case extension to the device that opens it. The
 * default object reads each of the 16 slots from preferences, falling back to that slot's type,
 * and takes the switch from the application state. setPlaybackFormats swaps the object, and a null
 * argument puts the default back. ChooseDevice and CdTrackNumberOf use only their arguments.
 */
#include "playback/PlaybackFormats.h"

#include "core/AppState.h"
#include "core/Preferences.h"

namespace sonolux {

const std::array<const char*, 16> DefaultPlaybackFormats::kSlotTypes = {
    "xm",  "s3m", "it",  "mod", "nst", "wow", "stm", "669",
    "mtm", "med", "far", "okt", "xmz", "s3z", "itz", "mdz"};

std::array<QString, 16> DefaultPlaybackFormats::modExtensionTable() const
{
    std::array<QString, 16> table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Slot i reads the preference "format<i>", which defaults to its slot type. It is trimmed
        // and lower-cased so that it can be compared with the lower-case extension that
        // ChooseDevice receives.
        table[i] = ReadPref(QStringLiteral("format%1").arg(i), QLatin1String(kSlotTypes[i]))
                       .trimmed()
                       .toLower();
    }
    return table;
}

bool DefaultPlaybackFormats::mp3LibrarySwitch() const
{
    return appState().Mp3Dll;
}

namespace {
std::unique_ptr<PlaybackFormats>& formatsSlot()
{
    // The object is created on the first call, so playbackFormats always has an object to return.
    static std::unique_ptr<PlaybackFormats> slot = std::make_unique<DefaultPlaybackFormats>();
    return slot;
}
} // namespace

PlaybackFormats& playbackFormats()
{
    return *formatsSlot();
}

void setPlaybackFormats(std::unique_ptr<PlaybackFormats> formats)
{
    // A null argument brings back a default object, so the slot is never left empty.
    formatsSlot() = formats ? std::move(formats) : std::make_unique<DefaultPlaybackFormats>();
}

DeviceChoice ChooseDevice(const QString& lowerExtension, const std::array<QString, 16>& modTable,
                          bool mp3Library)
{
    // An empty extension skips the table, and empty slots are skipped as well, so a file without
    // an extension never matches a blank slot.
    if (!lowerExtension.isEmpty()) {
        for (const QString& slot : modTable) {
            if (!slot.isEmpty() && slot == lowerExtension)
                return DeviceChoice::ModPlugin;
        }
    }
    if (lowerExtension == QLatin1String("cda"))
        return DeviceChoice::CdAudio;
    if (lowerExtension == QLatin1String("mp3") || lowerExtension == QLatin1String("mp2"))
        return mp3Library ? DeviceChoice::Mp3Library : DeviceChoice::MciWithTag;
    return DeviceChoice::Mci;
}

int CdTrackNumberOf(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const int end = dot < 0 ? fileName.size() : dot;
    // "Track12" with no dot ends at 7 and gives mid(5, 2) = "12", so 12. "Track.cda" has its dot
    // at 5 and gives 0.
    if (end <= 5)
        return 0;
    bool ok = false;
    const int number = fileName.mid(5, end - 5).toInt(&ok);
    return ok ? number : 0;
}

} // namespace sonolux
