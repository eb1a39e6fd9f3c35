/*
 * Shares one heap-held folder text among copies through an atomic reference count; the last
 * release() deletes it, and an empty text allocates nothing.
 */
#include "playlist/FolderName.h"

namespace sonolux {

FolderName::FolderName(const QString& text)
{
    if (!text.isEmpty()) {
        shared_ = new Shared;
        shared_->text = text;
    }
}

FolderName::FolderName(const FolderName& other) noexcept : shared_(other.shared_)
{
    if (shared_)
        shared_->references.fetch_add(1, std::memory_order_relaxed);
}

FolderName& FolderName::operator=(const FolderName& other) noexcept
{
    // Counting the new reference before release() keeps self-assignment from deleting the text it
    // is about to keep.
    if (other.shared_)
        other.shared_->references.fetch_add(1, std::memory_order_relaxed);
    release();
    shared_ = other.shared_;
    return *this;
}

FolderName& FolderName::operator=(FolderName&& other) noexcept
{
    if (this != &other) {
        release();
        shared_ = other.shared_;
        other.shared_ = nullptr;
    }
    return *this;
}

FolderName::~FolderName()
{
    release();
}

void FolderName::release() noexcept
{
    // Only the holder whose decrement takes the count from 1 to 0 deletes the text.
    if (shared_ && shared_->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete shared_;
    shared_ = nullptr;
}

const QString& FolderName::text() const
{
    static const QString kEmpty;
    return shared_ ? shared_->text : kEmpty;
}

} // namespace sonolux
