#pragma once

#include <QString>
#include <QStringList>

namespace sonolux {

// The path box's history: at most 21 folders, most recent first, no two
// equal (exact text). Not stored: each run starts empty.
class FolderHistory
{
public:
    static constexpr int kCapacity = 21;

    void push(const QString& folder)
    {
        // Duplicates go first, so a folder visited again does not cost the
        // oldest entry its place.
        entries_.removeAll(folder);
        if (entries_.size() >= kCapacity)
            entries_.removeLast();
        entries_.prepend(folder);
    }
    const QStringList& entries() const { return entries_; }

private:
    QStringList entries_;
};

} // namespace sonolux
