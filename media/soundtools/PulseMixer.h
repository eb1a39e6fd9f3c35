#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace sonolux {

// The master volume of the desktop's sound server (PulseAudio, or
// PipeWire's pulse interface): the default sink's volume. Connecting waits at
// most `timeoutMs`, never starts a server, and gives up quietly when there
// is none; every later call is bounded by the same timeout.
class PulseMixer
{
public:
    explicit PulseMixer(int timeoutMs = 500);
    ~PulseMixer();
    PulseMixer(const PulseMixer&) = delete;
    PulseMixer& operator=(const PulseMixer&) = delete;

    bool connected() const;
    QString errorText() const { return error_; }

    struct Volume
    {
        double left = 0; // 0..1 (1 = the sink's normal volume)
        double right = 0;
    };
    std::optional<Volume> volume();
    bool setVolume(double left, double right);

private:
    struct State;
    bool waitFor(void* operation);
    std::unique_ptr<State> state_;
    int timeoutMs_;
    QString error_;
};

} // namespace sonolux
