#include "playlist/PlaylistReader.h"

#include "platform/PathHelpers.h"
#include "playlist/FileFacts.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistLine.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace sonolux {
namespace {

// More rows than a maximised window shows at once.
constexpr std::size_t kFirstScreenful = 80;

class LineReader
{
public:
    LineReader(const QString& playlistPath, Playlist& playlist, ProgressSink* progress)
        : playlist_(playlist), progress_(progress),
          folder_(FolderOf(QFileInfo(playlistPath).absoluteFilePath()))
    {}

    void line(const QByteArray& bytes, bool overlong)
    {
        ++outcome.lines;
        if (overlong) {
            outcome.missing = true;
            return;
        }
        const ResolvedLine resolved = ResolvePlaylistLine(DecodePlaylistLine(bytes), folder_);
        if (resolved.kind == ResolvedLine::Drive) {
            outcome.missing = true;
            return;
        }
        const FileFacts facts = StatFile(resolved.candidate);
        if (facts.fileExists()) {
            pending_.push_back(playlist_.model()->makeItem(resolved.candidate, facts));
            ++outcome.added;
        } else if (resolved.kind != ResolvedLine::FolderRooted) {
            outcome.missing = true;
        }
    }

    // Hands the rows read so far to the playlist and lets the window system
    // run, when it is time to.
    void pace(qint64 bytesRead, qint64 totalBytes, bool force = false)
    {
        // The first screenful shows as soon as it is read.
        const bool firstRows = playlist_.count() == 0 && pending_.size() >= kFirstScreenful;
        if (!force && !firstRows && !pacer_.due())
            return;
        // A tree view lays out every row again after each growth, so the
        // rows go to the list in batches at least as large as the list
        // already is: the first rows show at once, and all the relayouts
        // together cost about two of the whole list.
        if (pending_.size() >= static_cast<std::size_t>(playlist_.count()))
            flush();
        if (progress_) {
            if (totalBytes > 0)
                progress_->setValue(static_cast<int>(1 + bytesRead * 999 / totalBytes));
            progress_->yield();
        }
    }

    void flush()
    {
        if (!pending_.empty()) {
            playlist_.appendItems(std::move(pending_));
            pending_.clear();
        }
    }

    ReadOutcome outcome;

private:
    Playlist& playlist_;
    ProgressSink* progress_;
    QString folder_;
    std::vector<PlaylistItem> pending_;
    YieldPacer pacer_;
};

} // namespace

ReadOutcome ReadPlaylistLines(const QString& playlistPath, Playlist& playlist,
                              ProgressSink* progress)
{
    LineReader reader(playlistPath, playlist, progress);
    QFile file(playlistPath);
    if (!file.open(QIODevice::ReadOnly))
        return reader.outcome;
    reader.outcome.opened = true;
    const qint64 total = file.size();
    if (progress)
        progress->setRange(1000);

    QByteArray current;
    bool overlong = false;
    bool afterCr = false; // an LF right after a CR ends no second line
    qint64 bytesRead = 0;
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const qint64 got = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (got <= 0)
            break;
        bytesRead += got;
        const char* p = buffer.data();
        const char* end = p + got;
        while (p < end) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char* stop = p;
            while (stop < end && *stop != '\r' && *stop != '\n')
                ++stop;
            if (!overlong) {
                if (current.size() + (stop - p) > kLongestPlaylistLine) {
                    overlong = true;
                    current.clear();
                    current.squeeze();
                } else {
                    current.append(p, stop - p);
                }
            }
            if (stop == end)
                break;
            afterCr = *stop == '\r';
            reader.line(current, overlong);
            current.clear();
            overlong = false;
            p = stop + 1;
            reader.pace(bytesRead, total);
        }
    }
    // The last line may end without a line break.
    if (!current.isEmpty() || overlong)
        reader.line(current, overlong);
    file.close();
    reader.flush();
    playlist.model()->releaseSpareRoom();
    if (progress) {
        progress->setValue(1000);
        progress->yield();
    }
    return reader.outcome;
}

} // namespace sonolux
