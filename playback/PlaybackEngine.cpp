/*
 * Plays the playlist's current entry through one PlaybackBackend at a time. OpenCurrent closes
 * what was open and asks the factory for a backend by file extension. It opens that backend
 * through the nested Host, which is how backends reach the engine's path, display, ports and
 * signals, then sets up the slider, caption, sync file and priority. Play, pause, seek and
 * readPosition forward to that backend. open_ gates pause, resume and learnLength, and
 * closeDevices clears it before closing, so a late playSettled counts as no failure. The current
 * path and index live in the Playlist, not in the engine.
 */
#include "playback/PlaybackEngine.h"

#include "core/AppState.h"
#include "core/Seam.h"
#include "core/SyncFileFinder.h"
#include "core/TextTable.h"
#include "media/mci/MciErrors.h"
#include "platform/PathHelpers.h"
#include "platform/ProcessPriority.h"
#include "playback/BackendFactory.h"
#include "playback/BackendHost.h"
#include "playback/MciChannel.h"
#include "playback/VideoWindowPort.h"
#include "playlist/Playlist.h"

namespace sonolux {
namespace {

const QString kProgramName = QStringLiteral("Orvane Sonolux");

} // namespace

// The engine as its backends see it.
class PlaybackEngine::Host : public BackendHost
{
public:
    // Holds only a reference; the engine owns this Host through host_.
    explicit Host(PlaybackEngine& engine) : engine_(engine) {}

    QString currentPath() const override { return engine_.CurrentPath(); }
    QString shortPath() const override { return engine_.shortPath_; }
    QString entryTitle() const override { return engine_.entryTitle(); }
    TrackDisplay& display() override { return engine_.display_; }
    VideoWindowPort* videoWindow() const override { return engine_.video_; }
    ModPlugPort& modPlug() override { return *engine_.modPlug_; }
    SoundToolsPort& soundTools() override { return *engine_.soundTools_; }
    int speed() const override { return engine_.speed_; }
    void reportLibraryError(const QString& text) override
    {
        emit engine_.libraryError(engine_.CurrentPath(), text);
    }
    void unloadCdInformation() override { emit engine_.cdInformationUnloadRequested(); }
    void playSettled(bool started) override { engine_.playSettled(started); }

private:
    PlaybackEngine& engine_;
};

PlaybackEngine::PlaybackEngine(Playlist& playlist, TrackDisplay& display, QObject* parent)
    : QObject(parent), playlist_(playlist), display_(display), modPlug_(CreateModPlugPort()),
      soundTools_(CreateSoundToolsPort()), factory_(CreateDeviceBackendFactory()),
      host_(std::make_unique<Host>(*this))
{
    timer_.setInterval(300);
    timer_.setObjectName(QStringLiteral("Timer1"));
}

PlaybackEngine::~PlaybackEngine()
{
    // A stream left playing would outlive the window that shows it; the
    // backend lets go of it before the ports it uses go.
    backend_.reset();
}

void PlaybackEngine::setModPlugPort(std::unique_ptr<ModPlugPort> port)
{
    // A null port is ignored, so the one made in the constructor stays; the other two setters do
    // the same.
    if (port)
        modPlug_ = std::move(port);
}

void PlaybackEngine::setSoundToolsPort(std::unique_ptr<SoundToolsPort> port)
{
    if (port)
        soundTools_ = std::move(port);
}

void PlaybackEngine::setBackendFactory(std::unique_ptr<BackendFactory> factory)
{
    if (factory)
        factory_ = std::move(factory);
}

const TrackInfo& PlaybackEngine::trackInfo() const
{
    // With no backend, a static empty TrackInfo keeps the returned reference valid.
    static const TrackInfo none;
    return backend_ ? backend_->info() : none;
}

void PlaybackEngine::setSpeed(int speed)
{
    // Equal values return early, so speedChanged fires only on a real change.
    if (speed_ == speed)
        return;
    speed_ = speed;
    emit speedChanged(speed);
}

void PlaybackEngine::setPlaying(bool playing)
{
    if (playing_ == playing)
        return;
    playing_ = playing;
    emit playingChanged(playing);
}

QString PlaybackEngine::CurrentPath() const
{
    return playlist_.CurrentPath;
}

void PlaybackEngine::setCurrentPath(const QString& path)
{
    playlist_.CurrentPath = path;
}

int PlaybackEngine::CurrentIndex() const
{
    return playlist_.CurrentIndex;
}

void PlaybackEngine::setCurrentIndex(int index)
{
    playlist_.CurrentIndex = index;
}

QString PlaybackEngine::currentExtension() const
{
    return ExtensionOf(CurrentPath()).toLower();
}

QString PlaybackEngine::entryTitle() const
{
    return playlist_.name(CurrentIndex());
}

long PlaybackEngine::SendCommand(const QString& command, const QString& parameters)
{
    // With no path or no backend, the call fails with the same code the base backend answers.
    if (CurrentPath().isEmpty() || !backend_)
        return MCIERR_INVALID_DEVICE_NAME;
    return backend_->send(command, parameters);
}

QString PlaybackEngine::QueryCommand(const QString& command, const QString& item)
{
    return backend_ ? backend_->query(command, item) : QString();
}

// --- Opening --------------------------------------------------------------------

void PlaybackEngine::OpenCurrent()
{
    // Closing first releases the previous backend and every MCI device and clears open_, so
    // nothing of the earlier track stays open.
    closeDevices();
    openFailed_ = false;
    playFailed_ = false;
    if (video_ && video_->isVideoWindowVisible())
        video_->setVideoCaption(LoadText(Text::Opening));

    // An empty path with a non-empty list falls back to the first entry; an empty list returns
    // with nothing opened.
    if (CurrentPath().isEmpty()) {
        if (playlist_.count() == 0)
            return;
        setCurrentIndex(1);
        setCurrentPath(playlist_.fullPath(1));
    }

    shortPath_ = ShortPathOf(CurrentPath());
    const QString e = currentExtension();

    backend_ = factory_->create(e);
    OpenOutcome outcome = backend_->open(*host_);
    // For example, an MP3 the MPEG library rejects comes back with an MCI backend here, which
    // serves as the current backend from then on.
    if (outcome.replacement)
        backend_ = std::move(outcome.replacement);
    deviceKind_ = backend_->kind();
    openFailed_ = outcome.failed;
    markCaption(outcome.failed);
    if (outcome.timeline)
        showTimeline(outcome);

    // A CD track's synchronisation file goes by the track's title, which
    // the open has just read from the CD database.
    karaokePath_.clear();
    karaokeKind_.clear();
    if (SyncFileFinder* finder = Seam<SyncFileFinder>::provider()) {
        const SyncFileChoice sync = finder->findSyncFile(CurrentPath());
        karaokePath_ = sync.path;
        karaokeKind_ = sync.kind;
    }

    applyProcessPriority(e);
    // A speed of 0 means none was chosen yet. The engine takes 1000 on the thousandths scale
    // without sending it to the backend; any other value is sent on every open.
    if (speed_ != 0)
        backend_->setSpeed(speed_);
    else
        setSpeed(1000);
    playlist_.setActivePosition(CurrentIndex());
    emit trackMenusChanged(e == QLatin1String("wav"), backend_->offersTagEditing(),
                           backend_->offersCdInformation());
    positionUpdates_ = true;
    // open_ is set only after a successful open. Play still accepts a failed open, so the backend
    // can refuse it and show why.
    open_ = !openFailed_;
    emit opened();
}

void PlaybackEngine::showTimeline(const OpenOutcome& outcome)
{
    display_.setRange(outcome.start, outcome.start + outcome.length);
    display_.setPositionValue(outcome.start);
    // For example, a length of 2345 gives line and page steps of 234; any length under 20 gives 1.
    const qint64 step = std::max<qint64>(1, outcome.length / 10);
    display_.setChanges(step, step);
    timer_.start();
    display_.setTotalMs(outcome.totalMs);
    display_.setElapsedMs(0);
}

void PlaybackEngine::markCaption(bool failed)
{
    const QString title = display_.title();
    if (failed) {
        display_.setCaption(kProgramName + QStringLiteral(" : ") + title +
                            LoadText(Text::ErrorPrefix));
        display_.setTrayTip(title + LoadText(Text::ErrorPrefix));
    } else {
        display_.setCaption(kProgramName + QStringLiteral(" : ") + title);
        display_.setTrayTip(title);
    }
}

void PlaybackEngine::applyProcessPriority(const QString& extension)
{
    // Our media devices run inside this process: the MP3 priority choice
    // applies to it. Raising it is refused without the permission to; the
    // play goes on at the normal priority then.
    const bool high = extension == QLatin1String("mp3") && appState().MP3 == 128;
    // High only for .mp3 files with the MP3 setting at 128. Every other open sets normal, so a
    // raised priority never carries over to the next track.
    SetProcessPriority(high ? PriorityClass::High : PriorityClass::Normal);
}

// --- Playing and closing ----------------------------------------------------------

void PlaybackEngine::Play()
{
    // Only a track OpenCurrent reached is started (a refused one shows why).
    if (!backend_ || (!open_ && !openFailed_))
        return;
    const PlayStart start = backend_->play(*host_);
    if (start.failed)
        playFailed_ = true;
    // A backend still waiting for its device reports playing now; a later playSettled(false)
    // undoes it.
    setPlaying(start.playing);
}

void PlaybackEngine::playSettled(bool started)
{
    // A wait overtaken by a close or another track is no failure.
    if (started || !open_)
        return;
    playFailed_ = true;
    setPlaying(false);
    emit playFailed();
}

void PlaybackEngine::pause()
{
    if (!open_)
        return;
    backend_->pause(*host_);
    setPlaying(false);
}

void PlaybackEngine::resume()
{
    if (!open_)
        return;
    // playing_ is set before Play so the state shows playing at once; Play then sets it from what
    // the backend's start reports.
    setPlaying(true);
    Play();
}

void PlaybackEngine::seek(qint64 value)
{
    if (backend_)
        backend_->seek(*host_, value, playing_);
}

void PlaybackEngine::followDrag(qint64 value)
{
    if (backend_)
        backend_->follow(value, playing_);
}

PositionReading PlaybackEngine::readPosition()
{
    return backend_ ? backend_->read(playing_) : PositionReading();
}

void PlaybackEngine::learnLength(qint64 lengthMs)
{
    if (!open_ || lengthMs <= 0)
        return;
    const PositionRange& range = display_.position();
    // An equal range is left alone. For example, a range of 0..0 with a learned 180000 becomes
    // 0..180000 with steps of 18000.
    if (range.maximum - range.minimum == lengthMs)
        return;
    display_.setRange(range.minimum, range.minimum + lengthMs);
    const qint64 step = std::max<qint64>(1, lengthMs / 10);
    display_.setChanges(step, step);
    display_.setTotalMs(lengthMs);
}

void PlaybackEngine::CloseAll()
{
    closeDevices();
    // With its device closed the video window would stay as a black
    // rectangle in the way (Stop, a new list, a scan): it goes too. Opening
    // the next track closes without this, so the window keeps its place.
    if (video_ && video_->isVideoWindowVisible())
        video_->unloadVideo();
}

void PlaybackEngine::closeDevices()
{
    open_ = false;
    if (backend_)
        backend_->close(*host_);
    // Every MCI device goes too, whichever backend opened it.
    MciChannel::closeAll();
    timer_.stop();
    // The slider is zeroed but keeps its range until the next open fills a new one.
    display_.setPositionValue(0);
    emit trackMenusChanged(false, false, false);
    emit closed();
}

} // namespace sonolux
