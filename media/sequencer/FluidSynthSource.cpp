#include "media/sequencer/FluidSynthSource.h"

#include "media/mci/MciErrors.h"

#include <QFile>
#include <QLoggingCategory>

#include <fluidsynth.h>

#include <climits>
#include <cmath>
#include <mutex>

namespace sonolux {

Q_LOGGING_CATEGORY(lcFluidSynth, "sonolux.fluidsynth", QtWarningMsg)

namespace {

void logToCategory(int level, const char* message, void*)
{
    // FluidSynth reports missing instruments and the like as errors; none of
    // it is for the user's terminal.
    if (level <= FLUID_ERR)
        qCInfo(lcFluidSynth, "%s", message);
    else
        qCDebug(lcFluidSynth, "%s", message);
}

} // namespace

void RouteFluidSynthLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, logToCategory, nullptr);
    });
}

std::unique_ptr<FluidSynthSource> FluidSynthSource::create(const QByteArray& midiData,
                                                           const midi::TempoMap& map,
                                                           const QString& soundFont, long* mciError)
{
    RouteFluidSynthLog();
    *mciError = MCIERR_SEQ_NOMIDIPRESENT;
    std::unique_ptr<FluidSynthSource> s(new FluidSynthSource);
    s->data_ = midiData;
    s->map_ = map;
    s->settings_ = new_fluid_settings();
    if (!s->settings_)
        return nullptr;
    fluid_settings_setnum(s->settings_, "synth.sample-rate", kRate);
    fluid_settings_setstr(s->settings_, "player.timing-source", "sample");
    fluid_settings_setint(s->settings_, "synth.lock-memory", 0);
    s->synth_ = new_fluid_synth(s->settings_);
    if (!s->synth_)
        return nullptr;
    if (soundFont.isEmpty() ||
        fluid_synth_sfload(s->synth_, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return nullptr;
    if (!s->restartPlayer(0)) {
        *mciError = MCIERR_INVALID_FILE;
        return nullptr;
    }
    *mciError = MCI_NO_ERROR;
    return s;
}

FluidSynthSource::~FluidSynthSource()
{
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
}

// A fresh player for every seek: FluidSynth refuses a seek while another is
// pending and a finished player does not start again, and a player costs
// little next to the synthesizer and its SoundFont, which stay.
bool FluidSynthSource::restartPlayer(std::int64_t tick)
{
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    fluid_synth_all_sounds_off(synth_, -1);
    tickCurrent_ = false;
    player_ = new_fluid_player(synth_);
    if (!player_)
        return false;
    if (fluid_player_add_mem(player_, data_.constData(), std::size_t(data_.size())) != FLUID_OK)
        return false;
    if (appliedMultiplier_ != 1.0)
        fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, appliedMultiplier_);
    // The player counts ticks in an int; a point past its range is past
    // anything it can play.
    ended_ = tick >= std::int64_t(map_.lastTick()) && map_.lastTick() > 0;
    if (!ended_ && tick > 0 &&
        fluid_player_seek(player_, int(std::min<std::int64_t>(tick, INT_MAX))) != FLUID_OK)
        return false;
    if (fluid_player_play(player_) != FLUID_OK)
        return false;
    return true;
}

long FluidSynthSource::render(float* out, long maxFrames)
{
    if (!player_)
        return -1;
    const double wanted = multiplier_.load();
    if (wanted != appliedMultiplier_) {
        appliedMultiplier_ = wanted;
        fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, wanted);
    }
    if (ended_ || fluid_player_get_status(player_) == FLUID_PLAYER_DONE)
        return 0;
    const int tick = fluid_player_get_current_tick(player_);
    if (tick >= 0 && quint32(tick) >= map_.lastTick()) {
        ended_ = true;
        return 0;
    }
    // Small blocks keep the end check close to the last event. Far from it
    // the whole block goes at once: each call into the synthesizer costs
    // something of its own, a few per cent of a render at 512 frames a call.
    // Just after a seek the player still tells the old tick until it has
    // played a little: small blocks then too.
    long n = std::min<long>(maxFrames, kEndCheckFrames);
    if (tickCurrent_ && tick >= 0 && appliedMultiplier_ > 0) {
        const double leftMs =
            (map_.tickToMs(map_.lastTick()) - map_.tickToMs(tick)) / appliedMultiplier_;
        const double farFrames = leftMs * kRate / 1000.0 - kEndCheckFrames;
        if (farFrames > double(n))
            n = long(std::min<double>(double(maxFrames), farFrames));
    }
    if (fluid_synth_write_float(synth_, int(n), out, 0, 2, out, 1, 2) != FLUID_OK)
        return -1;
    tickCurrent_ = true;
    return n;
}

bool FluidSynthSource::seek(std::int64_t frame)
{
    const double ms = double(std::max<std::int64_t>(0, frame)) * 1000.0 / kRate;
    const double tick = std::min<double>(map_.msToTick(ms), map_.lastTick());
    return restartPlayer(std::int64_t(std::llround(tick)));
}

std::int64_t FluidSynthSource::lengthFrames() const
{
    return std::int64_t(map_.lengthMs()) * kRate / 1000;
}

} // namespace sonolux
