#pragma once

#include "playlist/FileFacts.h"
#include "playlist/SequentialStat.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sonolux {

// Paths in file-system bytes, and what stat() said of each once statted.
struct StatBatch
{
    std::vector<char> bytes;           // each path followed by its NUL
    std::vector<std::uint32_t> starts; // where each path begins in bytes
    std::vector<FileFacts> facts;      // one per path, filled by the worker

    // length bytes without a NUL among them.
    void add(const char* path, std::size_t length);
    std::size_t size() const { return starts.size(); }
    const char* path(std::size_t i) const { return bytes.data() + starts[i]; }
    std::size_t length(std::size_t i) const
    {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        return end - starts[i] - 1;
    }
    // Empties the batch and keeps its room for the next one.
    void clear();
};

// Stats paths on a thread of its own, batch after batch in the order they
// were handed over, while the caller goes on with other work. A stat()
// among other work costs a good deal more than in a loop of its own: the
// work between the calls pushes the kernel's path lookup out of the
// processor's caches. Runs of one folder are looked up as SequentialStat
// does; the answers are those StatFile gives.
//
// One thread hands batches over and takes them back; the worker touches a
// batch only between the two.
class BackgroundStat
{
public:
    BackgroundStat();
    BackgroundStat(const BackgroundStat&) = delete;
    BackgroundStat& operator=(const BackgroundStat&) = delete;
    // Stops after the batch in hand and waits for the worker.
    ~BackgroundStat();

    void submit(std::unique_ptr<StatBatch> batch);
    // The oldest batch handed over, once statted. Null when none is out;
    // without wait, also null while the oldest is still being statted.
    std::unique_ptr<StatBatch> take(bool wait);
    // Handed over and not yet taken back.
    std::size_t outstanding() const { return outstanding_; }

private:
    void run();

    SequentialStat stat_; // the worker's; made here, so its room comes from here
    std::mutex mutex_;
    std::condition_variable workArrived_;
    std::condition_variable batchDone_;
    // Every batch out, oldest first; the worker takes none out and puts none
    // in, so it allocates nothing (a thread that does gets a heap of its own).
    std::deque<std::unique_ptr<StatBatch>> out_; // under mutex_
    std::size_t statted_ = 0;                    // of out_, from the front; under mutex_
    bool stopping_ = false;                      // under mutex_
    std::size_t outstanding_ = 0;                // out_.size(), for the caller's thread alone
    std::thread worker_;                         // last: it starts once the members above exist
};

} // namespace sonolux
