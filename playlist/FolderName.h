#pragma once

#include <QString>

#include <atomic>

namespace sonolux {

// The folder of a playlist entry: one pointer to a text that every entry
// of that folder shares. A QString handle alone takes three times the room,
// and a long playlist holds one per entry.
class FolderName
{
public:
    FolderName() = default;
    explicit FolderName(const QString& text);
    FolderName(const FolderName& other) noexcept;
    FolderName(FolderName&& other) noexcept : shared_(other.shared_) { other.shared_ = nullptr; }
    FolderName& operator=(const FolderName& other) noexcept;
    FolderName& operator=(FolderName&& other) noexcept;
    ~FolderName();

    const QString& text() const;
    operator QString() const { return text(); }
    bool isEmpty() const { return text().isEmpty(); }

private:
    struct Shared
    {
        std::atomic<int> references{1};
        QString text;
    };
    void release() noexcept;

    Shared* shared_ = nullptr; // null for the empty folder
};

} // namespace sonolux
