/*
 * Stats batches of paths on one worker thread, oldest first, and hands them back in the same
 * order. out_ holds every batch between submit() and take(), and statted_ counts the finished ones
 * at its front. The worker therefore always stats out_[statted_], and take() only pops finished
 * batches. outstanding_ lets take() return null without locking. The worker checks the
 * destructor's stop flag only between batches.
 */
#include "playlist/BackgroundStat.h"

#include <cstring>

namespace sonolux {

void StatBatch::add(const char* path, std::size_t length)
{
    // The offset is taken before the bytes go in: adding "ab" then "c" gives starts 0 and 3 over
    // the bytes a, b, NUL, c, NUL.
    starts.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes.insert(bytes.end(), path, path + length);
    bytes.push_back('\0');
}

void StatBatch::clear()
{
    bytes.clear();
    starts.clear();
    facts.clear();
}

BackgroundStat::BackgroundStat() : worker_([this] { run(); }) {}

BackgroundStat::~BackgroundStat()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workArrived_.notify_one();
    worker_.join();
}

void BackgroundStat::submit(std::unique_ptr<StatBatch> batch)
{
    // Sized on the caller's thread, so the worker only fills slots that already exist.
    batch->facts.resize(batch->size());
    ++outstanding_;
    {
        std::lock_guard lock(mutex_);
        out_.push_back(std::move(batch));
    }
    workArrived_.notify_one();
}

std::unique_ptr<StatBatch> BackgroundStat::take(bool wait)
{
    if (outstanding_ == 0)
        return nullptr;
    std::unique_lock lock(mutex_);
    if (wait)
        batchDone_.wait(lock, [this] { return statted_ > 0; });
    else if (statted_ == 0)
        return nullptr;
    std::unique_ptr<StatBatch> batch = std::move(out_.front());
    out_.pop_front();
    --statted_;
    --outstanding_;
    return batch;
}

void BackgroundStat::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        workArrived_.wait(lock, [this] { return stopping_ || statted_ < out_.size(); });
        if (stopping_)
            return;
        // Batches behind the front stay where they are while the front is
        // taken, so this one can be worked on without the lock.
        StatBatch& batch = *out_[statted_];
        lock.unlock();
        // The calls follow one another with nothing else between them.
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch.facts[i] = stat_.stat(batch.path(i), qsizetype(batch.length(i)));
        lock.lock();
        ++statted_;
        batchDone_.notify_one();
    }
}

} // namespace sonolux
