#include "playlist/PlaylistReader.h"

#include "platform/PathHelpers.h"
#include "playlist/FileFacts.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistLine.h"
#include "playlist/SequentialStat.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstring>
#include <string>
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

    void line(QByteArrayView bytes, bool overlong)
    {
        ++outcome.lines;
        if (overlong) {
            outcome.missing = true;
            return;
        }
        if (isPlainAbsolute(bytes)) {
            // Nearly every line: an absolute path in plain ASCII, which is
            // its own text and its own file-system bytes.
            native_.assign(bytes.data(), std::size_t(bytes.size()));
            const FileFacts facts = stat_.stat(native_.c_str(), bytes.size());
            if (facts.fileExists()) {
                pending_.push_back(playlist_.model()->makeItem(
                    QLatin1StringView(bytes.data(), bytes.size()), facts));
                ++outcome.added;
            } else {
                outcome.missing = true;
            }
            return;
        }
        const ResolvedLine resolved =
            ResolvePlaylistLine(DecodePlaylistLine(bytes.toByteArray()), folder_);
        if (resolved.kind == ResolvedLine::Drive) {
            outcome.missing = true;
            return;
        }
        const FileFacts facts = stat_.stat(resolved.candidate);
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
        // The clock is read every few lines only: reading it costs a
        // noticeable share of handling a line.
        if (!force && (++sinceClock_ & 63) != 0)
            return;
        // The first screenful shows as soon as it is read.
        const bool firstRows = playlist_.count() == 0 && pending_.size() >= kFirstScreenful;
        if (!force && !firstRows && !pacer_.due())
            return;
        // A tree view lays out and repaints every row again after each
        // growth, so the rows go to the list in batches at least three
        // times as large as the list already is: the first rows show at
        // once, and all the relayouts together cost about one and a half
        // of the whole list.
        if (pending_.size() >= 3 * static_cast<std::size_t>(playlist_.count()))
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

    // The last batch's room is as large as two thirds of the list.
    void releaseBatchRoom() { std::vector<PlaylistItem>().swap(pending_); }

    ReadOutcome outcome;

private:
    // Begins with '/' and holds only ASCII characters other than NUL.
    static bool isPlainAbsolute(QByteArrayView bytes)
    {
        if (bytes.isEmpty() || bytes.front() != '/')
            return false;
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        // Eight bytes at a time: none may have its top bit set or be zero.
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kTops = 0x8080808080808080ull;
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (((word & kTops) | ((word - kOnes) & ~word & kTops)) != 0)
                return false;
        }
        for (; p < end; ++p) {
            if (static_cast<unsigned char>(*p) - 1u >= 0x7fu)
                return false;
        }
        return true;
    }

    Playlist& playlist_;
    ProgressSink* progress_;
    QString folder_;
    SequentialStat stat_;
    std::string native_; // the line with its terminating NUL, reused
    std::vector<PlaylistItem> pending_;
    YieldPacer pacer_;
    unsigned sinceClock_ = 0;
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
        // The next LF of the block, found once for all the lines before it:
        // a list with CR alone would otherwise search the block again for
        // every line.
        const char* nextLf = nullptr;
        while (p < end) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            // The line ends at its first CR or LF; memchr looks at many
            // bytes at a time where a loop would take them one by one.
            if (!nextLf || nextLf < p) {
                nextLf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
                if (!nextLf)
                    nextLf = end;
            }
            const char* stop =
                static_cast<const char*>(std::memchr(p, '\r', std::size_t(nextLf - p)));
            if (!stop)
                stop = nextLf;
            const qsizetype piece = stop - p;
            if (!overlong && current.size() + piece > kLongestPlaylistLine) {
                overlong = true;
                current.clear();
                current.squeeze();
            }
            if (stop == end) {
                // The line goes on in the next block.
                if (!overlong)
                    current.append(p, piece);
                break;
            }
            afterCr = *stop == '\r';
            if (overlong) {
                reader.line(QByteArrayView(), true);
            } else if (current.isEmpty()) {
                reader.line(QByteArrayView(p, piece), false);
            } else {
                current.append(p, piece);
                reader.line(current, false);
            }
            current.resize(0);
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
    reader.releaseBatchRoom();
    std::vector<char>().swap(buffer);
    if (progress) {
        progress->setValue(1000);
        progress->yield();
    }
    // After the yield: a view lays the whole list out again there and frees
    // its previous layout, which then goes back to the system too.
    playlist.model()->releaseSpareRoom();
    return reader.outcome;
}

} // namespace sonolux
