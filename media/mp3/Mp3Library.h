#pragma once

#include "media/mp3/Mp3Source.h"

#include <QString>

#include <memory>

namespace sonolux {

class DecoderStream;
class OutputStage;

// The MPEG audio library the program plays MP2 and MP3 files with: one open
// stream at a time, decoded by libmpg123 on its own thread into the output
// stage.
//
// Results are 16-bit: non-zero means done. Text results are written into the
// given string (the program's buffer), which is replaced, never appended to.
// After a routine fails, erreurmp3 gives the reason.
//
//   initmp3(0, dec, out, 0, 0)      ready the library; priorities -2..2
//   changemp3priority(dec, out, 0, x)  new priorities; -2 idle .. 2 highest
//   openmp3(path)                   open and scan a file (not started)
//   playmp3(stream)                 start; pause when playing; resume when paused;
//                                   after the end, play again from the start
//   closemp3(stream)                stop and close; stream := 0 (closing with
//                                   nothing open succeeds)
//   positionmp3(stream, text)       "milliseconds,samples" being heard now
//   infomp3(text)                   "mode,rate,version,layer,kbit/s,samples",
//                                   e.g. "Joint Stereo,44100,1,3,128,441000"
//   seekmp3(samples, 0)             move there (beyond the end: to the end)
//   erreurmp3(text)                 the last error
//
// The stream word is the library's name for the open stream: playmp3 sets it
// when it is 0; positionmp3 accepts 0 for the open stream.
// Priorities map to nice values: -2 → 19, -1 → 10, 0 → 0, 1 → -5, 2 → -10;
// raising above normal needs the permission to, and quietly stays at the
// nicest permitted value otherwise.
class Mp3Library
{
public:
    static Mp3Library& instance();

    // A library playing through `stage` (tests and benchmarks).
    explicit Mp3Library(OutputStage& stage);
    ~Mp3Library();
    Mp3Library(const Mp3Library&) = delete;
    Mp3Library& operator=(const Mp3Library&) = delete;

    qint16 initmp3(qint32 reserved, qint32 decoderPriority, qint32 outputPriority, qint32 reserved2,
                   qint32 reserved3);
    qint16 changemp3priority(qint32 decoderPriority, qint32 outputPriority, qint32 reserved,
                             qint32& reserved2);
    qint16 openmp3(const QString& path);
    qint16 playmp3(qint32& stream);
    qint16 closemp3(qint32& stream);
    qint16 positionmp3(qint32& stream, QString& text);
    qint16 infomp3(QString& text);
    qint16 seekmp3(qint32 samples, qint32 reserved);
    void erreurmp3(QString& text) const;

    // For the engine's own use besides the routines above.
    bool isOpen() const { return stream_ != nullptr; }
    bool isPlaying() const;
    bool finished() const;

    static int NiceForPriority(int priority);

private:
    bool fail(const QString& text);

    OutputStage& stage_;
    std::unique_ptr<DecoderStream> stream_;
    MpegStreamInfo info_;
    bool started_ = false;
    qint32 streamWord_ = 0;
    qint32 nextWord_ = 1;
    int decoderNice_ = 0;
    QString error_;
};

} // namespace sonolux
