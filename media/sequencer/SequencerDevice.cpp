/*
 * Plays a MIDI file through a FluidSynthSource wrapped in a DecoderStream and answers the MCI
 * transport, tempo, info and status commands. open() reads and adjusts the bytes, builds the tempo
 * map and creates the source, and the other methods need a successful open(), since they use
 * stream_ and source_ without checks. Positions are the file's own milliseconds: moveTo() seeks
 * the stream and sets an anchor, and filePositionMs() extrapolates from that anchor by the
 * stream's elapsed time times the tempo multiplier. checkEnd() runs first in the queries and
 * transport calls, stopping at the "to" point or the file's end and holding that position in
 * heldMs_.
 */
#include "media/sequencer/SequencerDevice.h"

#include "media/output/DecoderStream.h"
#include "media/output/OutputStage.h"
#include "media/sequencer/FluidSynthSource.h"
#include "media/sequencer/SoundFontLocator.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace sonolux {

SequencerDevice::SequencerDevice() = default;
SequencerDevice::~SequencerDevice() = default;

long SequencerDevice::open(const QString& element, bool)
{
    if (element.isEmpty())
        return MCIERR_FILENAME_REQUIRED;
    QFile f(element);
    if (!f.open(QIODevice::ReadOnly))
        return QFileInfo::exists(element) ? MCIERR_FILE_READ : MCIERR_FILE_NOT_FOUND;
    // Files over 64 MiB are refused before readAll() would load them whole.
    if (f.size() > 64 * 1024 * 1024)
        return MCIERR_INVALID_FILE;
    QByteArray bytes = f.readAll();
    f.close();
    // A parse failure and a file without tracks both count as an invalid file.
    std::optional<midi::MidiFile> file = midi::MidiFile::parse(bytes);
    if (!file || file->tracks().isEmpty())
        return MCIERR_INVALID_FILE;
    if (file->format() == 2) {
        // FluidSynth plays every track at once whatever the format; the
        // sequences of a format 2 file are laid end to end for it instead.
        file = file->inSequence();
        // The bytes are rebuilt from the sequenced file, so what FluidSynth plays matches the
        // tempo map built from *file below.
        bytes = file->toBytes();
    } else if (bytes.startsWith("RIFF")) {
        // FluidSynth reads plain Standard MIDI Files only; hand it the inner
        // file of a RIFF MIDI.
        const qsizetype at = bytes.indexOf("MThd");
        if (at < 0)
            return MCIERR_INVALID_FILE;
        // Everything before the MThd header is dropped; the tempo map still comes from the parsed
        // file.
        bytes = bytes.mid(at);
    }
    map_ = midi::TempoMap(*file);
    name_ = file->sequenceName();
    copyright_ = file->copyright();
    soundFont_ = FindSoundFont();
    // A missing SoundFont is reported as no MIDI device, before any synthesizer is made.
    if (soundFont_.isEmpty())
        return MCIERR_SEQ_NOMIDIPRESENT;
    long error = MCI_NO_ERROR;
    std::unique_ptr<FluidSynthSource> source =
        FluidSynthSource::create(bytes, map_, soundFont_, &error);
    if (!source)
        return error;
    // The raw pointer is taken before the source moves into the stream, which owns it from then
    // on; setTempo() reaches the source through it.
    source_ = source.get();
    stream_ = std::make_unique<DecoderStream>(std::move(source), OutputStage::instance());
    path_ = element;
    return MCI_NO_ERROR;
}

qint64 SequencerDevice::filePositionMs() const
{
    // Example: anchors at 10000 ms, stream now at 12000 ms, multiplier 1.5: 10000 + 2000 × 1.5 =
    // 13000 ms, then clamped into 0..length.
    const double ms = anchorFileMs_ + (stream_->positionMs() - anchorStreamMs_) * multiplier_;
    return std::clamp<qint64>(qint64(std::llround(ms)), 0, map_.lengthMs());
}

void SequencerDevice::moveTo(qint64 ms)
{
    ms = std::clamp<qint64>(ms, 0, map_.lengthMs());
    // Milliseconds become frames at the source's rate: 1500 ms gives 66150 frames. The stream then
    // reads ms, so both anchors take that value.
    stream_->seek(std::int64_t(ms) * FluidSynthSource::kRate / 1000);
    anchorFileMs_ = ms;
    anchorStreamMs_ = ms;
    // Dropping the hold makes positionMs() extrapolate from the new anchor again.
    heldMs_.reset();
}

void SequencerDevice::checkEnd() const
{
    if (state_ != State::Playing)
        return;
    // The end is the play's "to" point capped at the file length, or the length itself.
    const qint64 end = toMs_ ? std::min(*toMs_, map_.lengthMs()) : map_.lengthMs();
    if (stream_->finished() || filePositionMs() >= end) {
        stream_->pause();
        state_ = State::Stopped;
        // Holding the end makes later position queries answer exactly end rather than the
        // extrapolated overshoot, and a play without "from" starts from it.
        heldMs_ = end;
        toMs_.reset();
    }
}

long SequencerDevice::play(const MciPlayRequest& r)
{
    if (r.fullscreen || r.window || r.slow || r.fast)
        return MCIERR_UNRECOGNIZED_KEYWORD;
    if ((r.from && *r.from > lengthMs()) || (r.to && *r.to > lengthMs()) ||
        (r.from && r.to && *r.to < *r.from))
        return MCIERR_OUTOFRANGE;
    // Settling a play that already reached its end first makes its held end the point the new play
    // starts from.
    checkEnd();
    if (r.from)
        moveTo(*r.from);
    else if (heldMs_)
        moveTo(*heldMs_);
    // A play without "to" clears any earlier end point.
    toMs_ = r.to;
    state_ = State::Playing;
    stream_->play();
    return MCI_NO_ERROR;
}

long SequencerDevice::pause()
{
    checkEnd();
    if (state_ == State::Playing) {
        stream_->pause();
        state_ = State::Paused;
    }
    return MCI_NO_ERROR;
}

long SequencerDevice::resume()
{
    // Only a paused device resumes; from Stopped or Playing this succeeds without effect.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        stream_->play();
    }
    return MCI_NO_ERROR;
}

long SequencerDevice::stop()
{
    // checkEnd() first, so a play already past its end is stopped with its end held.
    checkEnd();
    stream_->pause();
    state_ = State::Stopped;
    return MCI_NO_ERROR;
}

long SequencerDevice::seek(MciSeekKind kind, qint64 ms)
{
    // Only a position seek is range-checked; Start and End compute their own targets.
    if (kind == MciSeekKind::Position && ms > lengthMs())
        return MCIERR_OUTOFRANGE;
    stream_->pause();
    state_ = State::Stopped;
    const qint64 target = kind == MciSeekKind::Start ? 0
                          : kind == MciSeekKind::End ? lengthMs()
                                                     : ms;
    moveTo(target);
    // moveTo() clears the hold, so the end is held again here to read exactly the length.
    if (target >= lengthMs())
        heldMs_ = lengthMs();
    return MCI_NO_ERROR;
}

long SequencerDevice::setTempo(long bpm)
{
    if (bpm <= 0 || bpm > 1000)
        return MCIERR_OUTOFRANGE;
    checkEnd();
    // The position is read before the multiplier changes, because filePositionMs() extrapolates
    // with the old one.
    const qint64 here = positionMs();
    const bool held = heldMs_.has_value();
    // Example: a file starting at 120 bpm set to 90 gives 0.75, and every tempo change inside the
    // file is scaled by the same factor.
    multiplier_ = double(bpm) / map_.initialBpm();
    source_->setTempoMultiplier(multiplier_);
    // Re-anchor at the current point, so what was rendered at the old tempo
    // is not heard and the file position stays continuous.
    moveTo(here);
    // moveTo() cleared any hold; a held position is restored at the same point.
    if (held)
        heldMs_ = here;
    return MCI_NO_ERROR;
}

long SequencerDevice::info(MciInfoItem item, QString* answer)
{
    switch (item) {
    case MciInfoItem::Product:
        *answer =
            QStringLiteral("FluidSynth %1 (%2)")
                .arg(QString::fromLatin1(fluid_version_str()), QFileInfo(soundFont_).fileName());
        return MCI_NO_ERROR;
    case MciInfoItem::File:
        *answer = path_;
        return MCI_NO_ERROR;
    case MciInfoItem::Name:
        *answer = name_;
        return MCI_NO_ERROR;
    case MciInfoItem::Copyright:
        *answer = copyright_;
        return MCI_NO_ERROR;
    default:
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
}

bool SequencerDevice::isPlaying() const
{
    checkEnd();
    return state_ == State::Playing;
}

qint64 SequencerDevice::positionMs() const
{
    checkEnd();
    return heldMs_ ? *heldMs_ : filePositionMs();
}

QString SequencerDevice::mode() const
{
    checkEnd();
    return MciModeName(state_);
}

long SequencerDevice::statusItem(MciStatusItem item, std::optional<int>, QString* answer)
{
    if (item != MciStatusItem::Tempo)
        return MCIERR_UNRECOGNIZED_KEYWORD;
    // The tempo in force at the position, scaled: a 100 bpm passage at multiplier 0.75 answers 75.
    const double tick = map_.msToTick(double(positionMs()));
    *answer = QString::number(std::lround(map_.bpmAt(tick) * multiplier_));
    return MCI_NO_ERROR;
}

} // namespace sonolux
