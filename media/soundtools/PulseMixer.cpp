/*
 * Reads and sets the default PulseAudio sink's volume synchronously. The constructor makes a
 * private mainloop and context and iterates them until the context is ready or the timeout passes;
 * each query then issues one operation, and waitFor() iterates the same loop until it completes.
 * Callbacks write into the shared State, which the caller reads after waitFor() returns, and
 * setVolume() calls volume() first so the sink name and channel map are current. Channel volumes
 * are averaged into a left and a right value; channels that are neither count as left when read
 * and get the mean when written.
 */
#include "media/soundtools/PulseMixer.h"

#include <pulse/pulseaudio.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace sonolux {

namespace {

// Only these positions count as right; all others, centre and mono included, fall on the left side
// in volume().
bool IsRight(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_RIGHT || p == PA_CHANNEL_POSITION_REAR_RIGHT ||
           p == PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_RIGHT ||
           p == PA_CHANNEL_POSITION_TOP_FRONT_RIGHT || p == PA_CHANNEL_POSITION_TOP_REAR_RIGHT;
}

bool IsLeft(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_LEFT || p == PA_CHANNEL_POSITION_REAR_LEFT ||
           p == PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_LEFT ||
           p == PA_CHANNEL_POSITION_TOP_FRONT_LEFT || p == PA_CHANNEL_POSITION_TOP_REAR_LEFT;
}

} // namespace

struct PulseMixer::State
{
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    bool ready = false;
    // Results of the callbacks.
    QByteArray sinkName;
    bool haveSink = false;
    pa_cvolume volume{};
    pa_channel_map map{};
    bool done = false;
    bool success = false;

    // The context is disconnected and released before the mainloop it was made on is freed.
    ~State()
    {
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop)
            pa_mainloop_free(loop);
    }
};

PulseMixer::PulseMixer(int timeoutMs) : state_(std::make_unique<State>()), timeoutMs_(timeoutMs)
{
    State& s = *state_;
    s.loop = pa_mainloop_new();
    if (!s.loop) {
        error_ = QStringLiteral("The sound server cannot be reached.");
        return;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Sonolux");
    s.context = pa_context_new_with_proplist(pa_mainloop_get_api(s.loop), "Sonolux", props);
    pa_proplist_free(props);
    // PA_CONTEXT_NOAUTOSPAWN keeps a missing server from being started; an immediate connect
    // failure ends here.
    if (!s.context || pa_context_connect(s.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error_ = QStringLiteral("No sound server.");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // A zero timeout keeps each iteration from blocking, so the clock is checked between them,
        // and the 2 ms sleep keeps the wait from spinning.
        pa_mainloop_iterate(s.loop, 0, nullptr);
        const pa_context_state_t st = pa_context_get_state(s.context);
        if (st == PA_CONTEXT_READY) {
            s.ready = true;
            break;
        }
        // A failed or terminated context, or the timeout, ends the wait with the error set.
        if (!PA_CONTEXT_IS_GOOD(st) || timer.elapsed() > timeoutMs_) {
            error_ = QStringLiteral("No sound server.");
            break;
        }
        QThread::msleep(2);
    }
}

PulseMixer::~PulseMixer() = default;

bool PulseMixer::connected() const
{
    // The live state is checked as well, because the server can drop the connection after it was
    // ready.
    return state_->ready && pa_context_get_state(state_->context) == PA_CONTEXT_READY;
}

bool PulseMixer::waitFor(void* op)
{
    auto* operation = static_cast<pa_operation*>(op);
    if (!operation)
        return false;
    QElapsedTimer timer;
    timer.start();
    // A timeout or a lost connection cancels and releases the operation; a null operation fails
    // without setting an error text.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (timer.elapsed() > timeoutMs_ || !connected()) {
            pa_operation_cancel(operation);
            pa_operation_unref(operation);
            error_ = QStringLiteral("The sound server does not answer.");
            return false;
        }
        // When an iteration dispatches nothing, a 1 ms sleep keeps the loop from spinning.
        if (pa_mainloop_iterate(state_->loop, 0, nullptr) <= 0)
            QThread::msleep(1);
    }
    pa_operation_unref(operation);
    return true;
}

std::optional<PulseMixer::Volume> PulseMixer::volume()
{
    if (!connected())
        return std::nullopt;
    State& s = *state_;
    // Reset, so a sink query that delivers no entry leaves it false and volume() fails.
    s.haveSink = false;
    if (!waitFor(pa_context_get_server_info(
            s.context,
            [](pa_context*, const pa_server_info* info, void* self) {
                auto* st = static_cast<State*>(self);
                // The name is copied because the info structure only lives for the callback.
                st->sinkName = info && info->default_sink_name ? QByteArray(info->default_sink_name)
                                                               : QByteArray();
            },
            &s)))
        return std::nullopt;
    if (s.sinkName.isEmpty()) {
        error_ = QStringLiteral("The sound server has no output.");
        return std::nullopt;
    }
    if (!waitFor(pa_context_get_sink_info_by_name(
            s.context, s.sinkName.constData(),
            [](pa_context*, const pa_sink_info* info, int eol, void* self) {
                auto* st = static_cast<State*>(self);
                // The callback is called once more with eol set after the last entry; only a real
                // entry is stored.
                if (eol || !info)
                    return;
                st->volume = info->volume;
                st->map = info->channel_map;
                st->haveSink = true;
            },
            &s)) ||
        !s.haveSink)
        return std::nullopt;
    Volume v;
    double left = 0, right = 0;
    int nl = 0, nr = 0;
    for (unsigned c = 0; c < s.volume.channels; ++c) {
        // PA_VOLUME_NORM maps to 1.0: a raw 32768 reads as 0.5.
        const double value = double(s.volume.values[c]) / PA_VOLUME_NORM;
        if (IsRight(s.map.map[c])) {
            right += value;
            ++nr;
        } else {
            left += value;
            ++nl;
        }
    }
    v.left = nl ? left / nl : 0;
    // A sink with no right channel copies left: a mono sink at 0.8 gives 0.8 on both sides.
    v.right = nr ? right / nr : v.left;
    return v;
}

bool PulseMixer::setVolume(double left, double right)
{
    if (!volume()) // fills the sink name and its channel map
        return false;
    State& s = *state_;
    // Starting from the current volume keeps the sink's channel count.
    pa_cvolume target = s.volume;
    auto toPa = [](double v) {
        return pa_volume_t(std::lround(std::clamp(v, 0.0, 1.0) * PA_VOLUME_NORM));
    };
    for (unsigned c = 0; c < target.channels; ++c) {
        const auto pos = s.map.map[c];
        // Example: left 0.4 and right 0.6 give a centre channel 0.5.
        target.values[c] = IsRight(pos)  ? toPa(right)
                           : IsLeft(pos) ? toPa(left)
                                         : toPa((left + right) / 2);
    }
    // Reset, so a result from an earlier call is never read as this one's.
    s.success = false;
    if (!waitFor(pa_context_set_sink_volume_by_name(
            s.context, s.sinkName.constData(), &target,
            [](pa_context*, int ok, void* self) { static_cast<State*>(self)->success = ok; }, &s)))
        return false;
    if (!s.success)
        error_ = QStringLiteral("The sound server refused the volume.");
    return s.success;
}

} // namespace sonolux
