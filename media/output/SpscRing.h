#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace sonolux {

// A single-producer, single-consumer ring of trivially copyable items.
//
// One thread writes, one other thread reads; neither ever blocks, locks or
// allocates after construction, so the consumer may be an audio callback.
// The read and write counters only grow (64 bits never wrap in practice), so
// "item number n of the stream" is a stable name that both sides can share:
// the consumer may jump its read counter forward to a number the producer
// published (skipTo), which is how a seek throws away stale audio without the
// producer touching the read side.
template <typename T> class SpscRing
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    // The capacity is rounded up to a power of two. The items are left
    // unset: the consumer never reads one the producer has not written, and
    // clearing a second of audio each time a stream starts would be a pass
    // over memory for nothing.
    explicit SpscRing(std::size_t minimumCapacity)
    {
        std::size_t capacity = 1;
        while (capacity < minimumCapacity)
            capacity <<= 1;
        items_.reset(static_cast<T*>(::operator new(capacity * sizeof(T))));
        capacity_ = capacity;
        mask_ = capacity - 1;
    }

    std::size_t capacity() const { return capacity_; }

    // Producer side.
    std::size_t writeAvailable() const
    {
        const std::uint64_t w = write_.load(std::memory_order_relaxed);
        const std::uint64_t r = read_.load(std::memory_order_acquire);
        return capacity_ - static_cast<std::size_t>(w - r);
    }
    std::uint64_t writeCount() const { return write_.load(std::memory_order_acquire); }
    std::size_t write(const T* source, std::size_t count)
    {
        count = std::min(count, writeAvailable());
        const std::uint64_t w = write_.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < count;) {
            const std::size_t at = static_cast<std::size_t>((w + i) & mask_);
            const std::size_t run = std::min(count - i, capacity_ - at);
            std::copy(source + i, source + i + run, items_.get() + at);
            i += run;
        }
        write_.store(w + count, std::memory_order_release);
        return count;
    }

    // Producer side, without a copy: the free items from the write position
    // up to the ring's end (`count` says how many; fewer than
    // writeAvailable() when the free room wraps), to be filled in place and
    // then published with commitWrite. The consumer sees none of them before.
    T* writeSpan(std::size_t& count)
    {
        const std::uint64_t w = write_.load(std::memory_order_relaxed);
        const std::size_t at = static_cast<std::size_t>(w & mask_);
        count = std::min(writeAvailable(), capacity_ - at);
        return items_.get() + at;
    }
    // Publishes `count` items filled through writeSpan (at most its count).
    void commitWrite(std::size_t count)
    {
        const std::uint64_t w = write_.load(std::memory_order_relaxed);
        write_.store(w + count, std::memory_order_release);
    }

    // Consumer side.
    std::size_t readAvailable() const
    {
        const std::uint64_t r = read_.load(std::memory_order_relaxed);
        const std::uint64_t w = write_.load(std::memory_order_acquire);
        return static_cast<std::size_t>(w - r);
    }
    std::uint64_t readCount() const { return read_.load(std::memory_order_acquire); }
    std::size_t read(T* target, std::size_t count)
    {
        count = std::min(count, readAvailable());
        const std::uint64_t r = read_.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < count;) {
            const std::size_t at = static_cast<std::size_t>((r + i) & mask_);
            const std::size_t run = std::min(count - i, capacity_ - at);
            std::copy(items_.get() + at, items_.get() + at + run, target + i);
            i += run;
        }
        read_.store(r + count, std::memory_order_release);
        return count;
    }
    // Consumer side, without a copy: the items from the read position up to
    // the ring's end, used in place and then released with commitRead.
    const T* readSpan(std::size_t& count) const
    {
        const std::uint64_t r = read_.load(std::memory_order_relaxed);
        const std::size_t at = static_cast<std::size_t>(r & mask_);
        count = std::min(readAvailable(), capacity_ - at);
        return items_.get() + at;
    }
    // Releases `count` items taken through readSpan (at most its count).
    void commitRead(std::size_t count)
    {
        const std::uint64_t r = read_.load(std::memory_order_relaxed);
        read_.store(r + count, std::memory_order_release);
    }
    // Drops everything before item number `position` (no-op when already past
    // it; never beyond what was written).
    void skipTo(std::uint64_t position)
    {
        const std::uint64_t r = read_.load(std::memory_order_relaxed);
        const std::uint64_t w = write_.load(std::memory_order_acquire);
        position = std::min(position, w);
        if (position > r)
            read_.store(position, std::memory_order_release);
    }

private:
    struct Release
    {
        void operator()(T* items) const { ::operator delete(items); }
    };
    std::unique_ptr<T, Release> items_;
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
    alignas(64) std::atomic<std::uint64_t> write_{0};
    alignas(64) std::atomic<std::uint64_t> read_{0};
};

// One frame of the engine's audio: stereo, 32-bit float, -1..1.
struct StereoFrame
{
    float left = 0.0f;
    float right = 0.0f;
};

} // namespace sonolux
