/*
 * Writes each block the fast null sink renders through a WAVE writer, at the rate the base open
 * chose.
 */
#include "media/output/FileSink.h"

namespace sonolux {

FileSink::FileSink(QString path) : NullSink(Pace::Fast), path_(std::move(path)) {}

// Stopping here runs this class's finish, which closes the file, before the object is torn down.
FileSink::~FileSink()
{
    stop();
}

bool FileSink::open(int wantedRate, AudioRenderer* renderer, QString* errorText)
{
    NullSink::open(wantedRate, renderer, errorText);
    return writer_.open(path_, sampleRate(), 2, 16, errorText);
}

QString FileSink::name() const
{
    return QStringLiteral("file:") + path_;
}

void FileSink::deliver(const float* interleavedStereo, int frames)
{
    writer_.write(interleavedStereo, frames);
}

void FileSink::finish()
{
    if (writer_.isOpen())
        writer_.close();
}

} // namespace sonolux
