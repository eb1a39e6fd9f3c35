#include "playlist/PlaylistReader.h"

#include "platform/PathHelpers.h"
#include "playlist/BackgroundStat.h"
#include "playlist/FileFacts.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistKind.h"
#include "playlist/PlaylistLine.h"
#include "playlist/PlsFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace sonolux {
namespace {

// More rows than a maximised window shows at once.
constexpr std::size_t kFirstScreenful = 80;
// Lines statted together: the first batch is small so that the first rows
// come at once, the later ones large so that handing them over costs
// little; enough of them are out at once that the worker keeps going while
// the window system runs here.
constexpr std::size_t kFirstBatch = 128;
constexpr std::size_t kLargestBatch = 4096;
constexpr std::size_t kBatchesOut = 6;
// A batch holds copies of its lines: long lines end it early, so that what
// the batches out hold stays small whatever the file holds.
constexpr std::size_t kLargestBatchBytes = 1024 * 1024;

class LineReader
{
public:
    LineReader(const QString& playlistPath, Playlist& playlist, ProgressSink* progress,
               PlaylistKind kind)
        : playlist_(playlist), progress_(progress),
          folder_(FolderOf(QFileInfo(playlistPath).absoluteFilePath())),
          comments_(kind == PlaylistKind::M3u), foreign_(kind != PlaylistKind::Slx)
    {
        startBatch();
    }

    // Takes a line; its file is statted on the worker, and the row made
    // when the batch comes back.
    void line(QByteArrayView bytes, bool overlong)
    {
        ++outcome.lines;
        if (overlong) {
            outcome.missing = true;
            return;
        }
        // Whatever its name, a file that begins as an extended M3U is one.
        if (outcome.lines == 1 && !comments_ && bytes.startsWith("#EXTM3U")) {
            comments_ = foreign_ = true;
            return;
        }
        // In an M3U, '#' begins a comment or an information line
        // ("#EXTINF:length,title"), and blank lines separate entries.
        if (comments_ && (bytes.isEmpty() || bytes.front() == '#' || isBlank(bytes)))
            return;
        if (isPlainAbsolute(bytes)) {
            // Nearly every line: an absolute path in plain ASCII, which is
            // its own text and its own file-system bytes.
            batch_->add(bytes.data(), std::size_t(bytes.size()));
        } else {
            const QString text = DecodePlaylistLine(bytes.toByteArray());
            ResolvedLine resolved = foreign_ ? ResolveForeignPlaylistLine(text, folder_)
                                             : ResolvePlaylistLine(text, folder_);
            if (resolved.kind == ResolvedLine::Drive || resolved.kind == ResolvedLine::Elsewhere) {
                outcome.missing = true;
                return;
            }
            // The kernel would stop at an embedded NUL and answer for a
            // shorter path.
            if (resolved.candidate.isEmpty() || resolved.candidate.contains(QChar(0))) {
                if (resolved.kind != ResolvedLine::FolderRooted)
                    outcome.missing = true;
                return;
            }
            const QByteArray native = QFile::encodeName(resolved.candidate);
            decoded_.push_back({static_cast<std::uint32_t>(batch_->size()),
                                resolved.kind == ResolvedLine::FolderRooted,
                                std::move(resolved.candidate)});
            batch_->add(native.constData(), std::size_t(native.size()));
        }
        if (batch_->size() >= batchLines_ || batch_->bytes.size() >= kLargestBatchBytes)
            handOver();
    }

    // Hands the lines read so far to the worker, and makes the rows of
    // the batches it has finished.
    void handOver()
    {
        if (batch_->size() == 0)
            return;
        stats_.submit(std::move(batch_));
        decodedOut_.push_back(std::move(decoded_));
        decoded_.clear();
        batchLines_ = std::min(batchLines_ * 4, kLargestBatch);
        startBatch();
        // Rows of batches already back, and a wait when enough are out.
        while (std::unique_ptr<StatBatch> done = stats_.take(stats_.outstanding() >= kBatchesOut))
            rows(std::move(done));
    }

    // Waits for every batch out and makes its rows.
    void finish()
    {
        handOver();
        while (std::unique_ptr<StatBatch> done = stats_.take(true))
            rows(std::move(done));
    }

    // How far the file is read, for the progress bar.
    void readSoFar(qint64 bytesRead, qint64 totalBytes)
    {
        bytesRead_ = bytesRead;
        totalBytes_ = totalBytes;
    }

    void flush()
    {
        if (!pending_.empty()) {
            playlist_.appendItems(std::move(pending_));
            pending_.clear();
        }
    }

    // The last batch of rows is as large as two thirds of the list; the
    // reading is over, so the line batches go too.
    void releaseBatchRoom()
    {
        std::vector<PlaylistItem>().swap(pending_);
        batch_.reset();
        spare_.reset();
    }

    ReadOutcome outcome;

private:
    // A line that is not its own file-system bytes, by its place in its batch.
    struct DecodedLine
    {
        std::uint32_t index;
        bool folderRooted;
        QString candidate;
    };

    void startBatch()
    {
        batch_ = spare_ ? std::move(spare_) : std::make_unique<StatBatch>();
        batch_->clear();
    }

    void rows(std::unique_ptr<StatBatch> done)
    {
        const std::vector<DecodedLine> decoded = std::move(decodedOut_.front());
        decodedOut_.pop_front();
        auto next = decoded.begin();
        PlaylistModel& model = *playlist_.model();
        for (std::size_t i = 0; i < done->size(); ++i) {
            const FileFacts& facts = done->facts[i];
            if (next != decoded.end() && next->index == i) {
                if (facts.fileExists()) {
                    pending_.push_back(model.makeItem(next->candidate, facts));
                    ++outcome.added;
                } else if (!next->folderRooted) {
                    outcome.missing = true;
                }
                ++next;
            } else if (facts.fileExists()) {
                pending_.push_back(
                    model.makeItem(QLatin1StringView(done->path(i), done->length(i)), facts));
                ++outcome.added;
            } else {
                outcome.missing = true;
            }
        }
        spare_ = std::move(done);
        yieldIfDue();
    }

    // Hands the rows made so far to the playlist and lets the window system
    // run, when it is time to.
    void yieldIfDue()
    {
        // The first screenful shows as soon as it is read.
        const bool firstRows = playlist_.count() == 0 && pending_.size() >= kFirstScreenful;
        if (!firstRows && !pacer_.due())
            return;
        // A tree view lays out and repaints every row again after each
        // growth, so the rows go to the list in batches at least three
        // times as large as the list already is: the first rows show at
        // once, and all the relayouts together cost about one and a half
        // of the whole list.
        if (pending_.size() >= 3 * static_cast<std::size_t>(playlist_.count()))
            flush();
        if (progress_) {
            if (totalBytes_ > 0)
                progress_->setValue(static_cast<int>(1 + bytesRead_ * 999 / totalBytes_));
            progress_->yield();
        }
    }

    static bool isBlank(QByteArrayView bytes)
    {
        return std::all_of(bytes.begin(), bytes.end(),
                           [](char c) { return c == ' ' || c == '\t'; });
    }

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
    bool comments_; // '#' lines and blank lines are no entries (M3U)
    bool foreign_;  // URLs may stand for files (M3U, PLS)
    BackgroundStat stats_;
    std::unique_ptr<StatBatch> batch_;                // lines not yet handed over
    std::unique_ptr<StatBatch> spare_;                // a finished batch's room, for the next one
    std::vector<DecodedLine> decoded_;                // of batch_
    std::deque<std::vector<DecodedLine>> decodedOut_; // of each batch out, oldest first
    std::size_t batchLines_ = kFirstBatch;
    std::vector<PlaylistItem> pending_;
    YieldPacer pacer_;
    qint64 bytesRead_ = 0;
    qint64 totalBytes_ = 0;
};

// Reads the file block by block and hands every line to take(bytes,
// overlong). Lines end at CR, LF or CR LF; a byte order mark at the start
// is no part of the first line.
template <class Take> void SplitLines(QFile& file, LineReader& reader, Take&& take)
{
    const qint64 total = file.size();
    QByteArray current;
    bool overlong = false;
    bool afterCr = false; // an LF right after a CR ends no second line
    bool atStart = true;
    qint64 bytesRead = 0;
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const qint64 got = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (got <= 0)
            break;
        bytesRead += got;
        reader.readSoFar(bytesRead, total);
        const char* p = buffer.data();
        const char* end = p + got;
        if (atStart) {
            atStart = false;
            if (got >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
                p += 3;
        }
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
                take(QByteArrayView(), true);
            } else if (current.isEmpty()) {
                take(QByteArrayView(p, piece), false);
            } else {
                current.append(p, piece);
                take(QByteArrayView(current), false);
            }
            current.resize(0);
            overlong = false;
            p = stop + 1;
        }
    }
    // The last line may end without a line break.
    if (!current.isEmpty() || overlong)
        take(QByteArrayView(current), overlong);
}

} // namespace

ReadOutcome ReadPlaylistLines(const QString& playlistPath, Playlist& playlist,
                              ProgressSink* progress)
{
    const PlaylistKind kind = PlaylistKindOfName(playlistPath);
    LineReader reader(playlistPath, playlist, progress, kind);
    QFile file(playlistPath);
    if (!file.open(QIODevice::ReadOnly))
        return reader.outcome;
    reader.outcome.opened = true;
    if (progress)
        progress->setRange(1000);

    if (kind == PlaylistKind::Pls) {
        // The entries' order is known only once every line is read.
        PlsReader pls;
        bool overlong = false;
        SplitLines(file, reader, [&](QByteArrayView bytes, bool tooLong) {
            if (tooLong)
                overlong = true;
            else
                pls.line(bytes);
        });
        for (const QByteArray& entry : pls.files())
            reader.line(entry, false);
        if (overlong)
            reader.outcome.missing = true; // a line no entry could be made of
    } else {
        SplitLines(file, reader, [&reader](QByteArrayView bytes, bool overlong) {
            reader.line(bytes, overlong);
        });
    }
    file.close();
    reader.finish();
    reader.flush();
    reader.releaseBatchRoom();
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
