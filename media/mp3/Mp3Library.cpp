/*
 * Keeps at most one DecoderStream open and drives it through routines that return 1 on success, or
 * 0 after fail has stored a reason that erreurmp3 later copies out. openmp3 closes whatever was
 * open before building a new stream on the shared OutputStage. playmp3 then toggles that stream
 * between playing and paused, and closemp3 drops it. The decoder nice value is kept in
 * decoderNice_ so a stream opened after changemp3priority still gets it.
 */
#include "media/mp3/Mp3Library.h"

#include "media/output/DecoderStream.h"
#include "media/output/OutputStage.h"

#include <algorithm>

namespace sonolux {

Mp3Library& Mp3Library::instance()
{
    // Built on the first call, playing through the program's single output stage.
    static Mp3Library library(OutputStage::instance());
    return library;
}

Mp3Library::Mp3Library(OutputStage& stage) : stage_(stage) {}

Mp3Library::~Mp3Library() = default;

int Mp3Library::NiceForPriority(int priority)
{
    static const int nice[] = {19, 10, 0, -5, -10};
    // Clamping keeps the index within 0..4 for any input: priority 1 reads nice[3], which is -5,
    // and 7 is treated as 2, giving -10.
    return nice[std::clamp(priority, -2, 2) + 2];
}

// Returning false lets callers write return fail(...), which converts to a qint16 result of 0 and
// keeps the reason.
bool Mp3Library::fail(const QString& text)
{
    error_ = text;
    return false;
}

qint16 Mp3Library::initmp3(qint32, qint32 decoderPriority, qint32 outputPriority, qint32, qint32)
{
    qint32 unused = 0;
    return changemp3priority(decoderPriority, outputPriority, 0, unused);
}

qint16 Mp3Library::changemp3priority(qint32 decoderPriority, qint32 outputPriority, qint32, qint32&)
{
    // Checked before anything changes, so a rejected call leaves both priorities as they were.
    if (decoderPriority < -2 || decoderPriority > 2 || outputPriority < -2 || outputPriority > 2)
        return fail(QStringLiteral("Priority out of range (-2 to 2): %1, %2")
                        .arg(decoderPriority)
                        .arg(outputPriority));
    decoderNice_ = NiceForPriority(decoderPriority);
    stage_.setOutputNice(NiceForPriority(outputPriority));
    if (stream_)
        stream_->setDecoderNice(decoderNice_);
    return 1;
}

qint16 Mp3Library::openmp3(const QString& path)
{
    qint32 word = streamWord_;
    // Closing first keeps one stream at a time; if the new file then fails, nothing stays open.
    closemp3(word);
    QString error;
    auto source = Mp3Source::open(path, &error);
    if (!source)
        return fail(error);
    info_ = source->info();
    stream_ = std::make_unique<DecoderStream>(std::move(source), stage_);
    stream_->setDecoderNice(decoderNice_);
    if (!stream_->error().isEmpty()) {
        const QString why = stream_->error();
        stream_.reset();
        return fail(why);
    }
    started_ = false;
    return 1;
}

qint16 Mp3Library::playmp3(qint32& stream)
{
    if (!stream_)
        return fail(QStringLiteral("No MPEG file is open."));
    // A word of 0 asks for the open stream's word, made once per open from nextWord_; a non-zero
    // word is left as the caller gave it.
    if (stream == 0) {
        if (streamWord_ == 0)
            streamWord_ = nextWord_++;
        stream = streamWord_;
    }
    // Only a stream that was started and is still running gets paused; a paused, finished or
    // never-started one falls through to play.
    if (started_ && !stream_->paused() && !stream_->finished()) {
        stream_->pause();
        return 1;
    }
    if (stream_->finished())
        stream_->seek(0);
    started_ = true;
    stream_->play();
    return 1;
}

qint16 Mp3Library::closemp3(qint32& stream)
{
    stream_.reset(); // stops the decoder and leaves the stage at once
    started_ = false;
    streamWord_ = 0;
    stream = 0;
    return 1;
}

qint16 Mp3Library::positionmp3(qint32&, QString& text)
{
    if (!stream_) {
        text = QStringLiteral("0,0");
        return fail(QStringLiteral("No MPEG file is open."));
    }
    const auto samples = stream_->position();
    text = QStringLiteral("%1,%2").arg(stream_->positionMs()).arg(samples);
    return 1;
}

qint16 Mp3Library::infomp3(QString& text)
{
    if (!stream_) {
        // Harmless numbers for a caller that divides by the rate anyway.
        text = QStringLiteral("Stereo,44100,0,0,0,0");
        return fail(QStringLiteral("No MPEG file is open."));
    }
    // The sample count is capped at 0x7FFFFFFF, the largest qint32, so the text never holds a
    // larger number.
    text = QStringLiteral("%1,%2,%3,%4,%5,%6")
               .arg(info_.channelMode)
               .arg(info_.sampleRate)
               .arg(info_.version)
               .arg(info_.layer)
               .arg(info_.bitRate)
               .arg(std::min<std::int64_t>(info_.totalSamples, 0x7FFFFFFF));
    return 1;
}

qint16 Mp3Library::seekmp3(qint32 samples, qint32)
{
    if (!stream_)
        return fail(QStringLiteral("No MPEG file is open."));
    if (samples < 0)
        return fail(QStringLiteral("Cannot seek to a negative position (%1).").arg(samples));
    stream_->seek(samples);
    return 1;
}

void Mp3Library::erreurmp3(QString& text) const
{
    text = error_;
}

bool Mp3Library::isPlaying() const
{
    return stream_ && started_ && !stream_->paused() && !stream_->finished();
}

bool Mp3Library::finished() const
{
    return stream_ && stream_->finished();
}

} // namespace sonolux
