/*
 * Plays one module through a ModPlugPort instance held by its handle. open creates and loads the
 * instance and fills the slider range and the properties. play, pause and seek drive that handle,
 * and read polls it for the playback timer. release destroys the handle and zeroes it, and both
 * close and the destructor go through it, so a second release does nothing.
 */
#include "playback/ModBackend.h"

#include "core/TextTable.h"
#include "platform/PathHelpers.h"
#include "playback/BackendHost.h"
#include "playback/ModPlugPort.h"
#include "playback/TrackDisplay.h"
#include "playback/VideoWindowPort.h"

namespace sonolux {

ModBackend::~ModBackend()
{
    release();
}

void ModBackend::release()
{
    if (plug_ && handle_ != 0) {
        plug_->ModPlug_Destroy(handle_);
        handle_ = 0;
    }
}

OpenOutcome ModBackend::open(BackendHost& host)
{
    OpenOutcome outcome;
    plug_ = &host.modPlug();
    plug_->ResetLastSongPos();
    handle_ = plug_->ModPlug_CreateEx(QStringLiteral("controls|stereo|volume|100|autostart|false"));
    // A zero handle means no instance could be made; open reports failure before anything is
    // loaded.
    if (handle_ == 0) {
        host.display().setTitle(host.entryTitle());
        failed_ = outcome.failed = true;
        return outcome;
    }
    // The plug-in draws no window of its own here.
    plug_->ModPlug_SetWindow(handle_, 0);
    plug_->ModPlug_Load(handle_, host.currentPath());
    outcome.timeline = true;
    // The slider range takes the plug-in's position count while totalMs takes the song length in
    // milliseconds, so the two scales differ.
    outcome.length = plug_->ModPlug_GetMaxPosition(handle_);
    plug_->ModPlug_IsReady(handle_);
    outcome.totalMs = plug_->ModPlug_GetSongLength(handle_);

    const QString path = host.currentPath();
    TrackProperties p;
    // Only slots 0, 1 and 3 of the captions and hints are filled; the others stay empty.
    p.captions[0] = path;
    p.hints[0] = LoadText(Text::HintFilePath);
    p.captions[1] = FileNameOf(path);
    p.hints[1] = LoadText(Text::HintFileName);
    p.captions[3] = QStringLiteral("<< MOD Plugin Setup >>");
    p.hints[3] = LoadText(Text::HintModPluginSetup);
    host.display().setProperties(p);
    host.display().setTitle(host.entryTitle());
    // A module the plug-in could not read has no length.
    failed_ = outcome.failed = outcome.length <= 0;
    return outcome;
}

PlayStart ModBackend::play(BackendHost& host)
{
    // After a failed open, play hides any video and reports not playing instead of touching the
    // handle.
    if (failed_)
        return refusePlay(host);
    if (VideoWindowPort* video = host.videoWindow())
        video->hideVideo();
    plug_->ModPlug_Play(handle_);
    return {true, false};
}

void ModBackend::pause(BackendHost& host)
{
    Q_UNUSED(host);
    if (plug_)
        plug_->ModPlug_Stop(handle_);
}

void ModBackend::close(BackendHost& host)
{
    Q_UNUSED(host);
    release();
}

void ModBackend::seek(BackendHost& host, qint64 value, bool playing)
{
    Q_UNUSED(host);
    Q_UNUSED(playing);
    if (plug_)
        plug_->ModPlug_SetCurrentPosition(handle_, static_cast<qint32>(value));
}

PositionReading ModBackend::read(bool playing)
{
    PositionReading r;
    if (!plug_)
        return r;
    if (plug_->ModPlug_IsPlaying(handle_) == 1) {
        r.slider = plug_->ModPlug_GetCurrentPosition(handle_);
        r.elapsedMs = plug_->ModPlug_GetMsPosition(handle_);
        r.karaokePosition = r.elapsedMs;
        r.follow = true;
        return r;
    }
    // The plug-in stops at the song's end, which may lie a little before
    // its largest position: a module that stopped while not paused has ended.
    r.atEnd = playing && handle_ != 0;
    r.mayEnd = true;
    return r;
}

qint64 ModBackend::positionMs() const
{
    return plug_ ? plug_->ModPlug_GetMsPosition(handle_) : 0;
}

qint64 ModBackend::lengthMs() const
{
    return plug_ ? plug_->ModPlug_GetSongLength(handle_) : 0;
}

} // namespace sonolux
