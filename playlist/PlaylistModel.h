#pragma once

#include "playlist/FileFacts.h"
#include "playlist/PlaylistItem.h"
#include "playlist/TypeIconCache.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

namespace sonolux {

// The playlist's store: one compact PlaylistItem per row, with the five
// columns name, folder, size, type, date. Rows are 0-based here (Qt's
// convention); the Playlist facade speaks the program's 1-based positions.
class PlaylistModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        NameColumn = 0,
        FolderColumn,
        SizeColumn,
        TypeColumn,
        DateColumn,
        ColumnCount
    };
    // Qt::UserRole + 1: true for the entry carrying the key "active".
    static constexpr int ActiveRole = Qt::UserRole + 1;

    explicit PlaylistModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int count() const { return static_cast<int>(items_.size()); }
    const PlaylistItem& item(int row) const { return items_[static_cast<std::size_t>(row)]; }

    // The row record for a file, from the path and the facts of one stat().
    // The folder string is shared with the previous item of the same folder.
    PlaylistItem makeItem(const QString& path, const FileFacts& facts);
    // The same for a path of Latin-1 characters (a playlist's plain ASCII
    // lines), without building the whole path as a QString first.
    PlaylistItem makeItem(QLatin1StringView path, const FileFacts& facts);

    // The text of a column as shown (also the sort key's text).
    QString columnText(int row, int column) const;

    void insertItem(int row, PlaylistItem item);
    // Appends many rows with one notification.
    void appendItems(std::vector<PlaylistItem>&& items);
    // Gives back the room the list grew into while it was filled in
    // batches (up to as much again as it holds), and the memory of the
    // reading's temporaries; called once a whole playlist or scan is in.
    void releaseSpareRoom();
    void removeRow(int row);
    // Removes every row whose flag is set; flags.size() must equal count().
    void removeFlagged(const std::vector<char>& flags);
    void clear();

    // The row carrying "active", or -1.
    int activeRow() const;
    // Gives "active" to row (clearing it elsewhere); -1 clears it everywhere.
    void setActiveRow(int row);

    // Reorders the rows: newOrder[i] is the old row that becomes row i.
    // Persistent indexes (the selection among them) follow their rows.
    void applyOrder(const std::vector<int>& newOrder);

    // Re-reads the size and date of a row from the file.
    void refreshFacts(int row, const FileFacts& facts);

    // Called when the language changes: header texts and type fallbacks.
    void relabel();

    TypeIconCache& typeIcons() { return types_; }

private:
    static void setFacts(PlaylistItem& item, const FileFacts& facts);

    std::vector<PlaylistItem> items_;
    mutable TypeIconCache types_;
    FolderName lastFolder_;
    std::optional<QByteArray> lastFolderLatin1_; // lastFolder_ when it came as Latin-1
    mutable int activeHint_ = -1;
    mutable bool hasActive_ = false; // false: no row carries "active", no scan needed
};

} // namespace sonolux
