#pragma once

#include "media/soundtools/VuMeter.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace sonolux {

class OutputStage;
class PulseMixer;
class WaveRecorder;

// The sound tools library: the VU meter's data, the master volume and
// wave recording. Results are 16-bit, non-zero meaning done; a failure
// leaves its reason for RecupErreur. Text results replace the given string.
//
// Master volume, both channels 0..65535 (the program passes twice its
// slider's 0..32512): on the desktop's sound server (the default output's
// volume) when one answers within half a second, otherwise on the output
// stage's own gain (left and right are kept; the gain is their mean). The
// mixer is chosen once, at the first volume call; SONOLUX_MIXER=internal
// forces the stage's gain.
//
// waveRec(path, rate, stereo, bits) records the output mix, or the capture
// device chosen with setCaptureDevice ("default" for the system's input);
// waveRecEnd finishes the file, which appears only then.
class SoundTools
{
public:
    enum class Mixer
    {
        Automatic, // the sound server when it answers, else the stage's gain
        StageGain
    };

    static SoundTools& instance();
    explicit SoundTools(OutputStage& stage, Mixer mixer = Mixer::Automatic);
    ~SoundTools();
    SoundTools(const SoundTools&) = delete;
    SoundTools& operator=(const SoundTools&) = delete;

    qint16 start_vu_metre(const VuSettings& settings);
    qint16 vu_metre_change(const VuSettings& settings);
    qint16 vu_metre_statut() const;
    void vu_metre_pause();
    void vu_metre_resume();
    void stop_vu_metre();
    // The meter's bars for drawing.
    VuMeter& vuMeter() { return *vu_; }

    void ChangeMasterVolume(qint32 left, qint32 right);
    qint16 RecupMasterVolume(QString& text);

    qint16 waveRec(const QString& path, qint32 sampleRate, bool stereo, qint16 bitsPerSample);
    qint16 waveRecEnd();
    // Frames the recording running now has written so far.
    std::int64_t framesRecorded() const;
    void RecupErreur(QString& text) const;

    // Empty: record the output mix (the default); "default": the system's
    // input; otherwise one of captureDevices().
    void setCaptureDevice(const QString& name) { captureDevice_ = name; }
    // The names of the capture devices SDL sees (may be empty).
    static QStringList captureDevices();
    // True when the master volume goes to the sound server.
    bool usesSoundServer();

private:
    void chooseMixer();

    OutputStage& stage_;
    Mixer mixerChoice_;
    bool mixerChosen_ = false;
    std::unique_ptr<PulseMixer> pulse_;
    std::unique_ptr<VuMeter> vu_;
    std::unique_ptr<WaveRecorder> recorder_;
    qint32 left_ = 65535, right_ = 65535; // the stage gain's channels
    QString captureDevice_;
    QString error_;
};

} // namespace sonolux
