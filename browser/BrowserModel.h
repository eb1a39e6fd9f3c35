#pragma once

#include "playlist/TypeIconCache.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace sonolux {

// The rows of the folder browser's list: the up row "..", the sub-folders
// and the media files of one folder, with the columns name, size, type and
// date. Sorting is always ascending on a column's text (names in a file
// manager's order: case and accents aside, numbers by value); the name and date
// keys then group by type, so the up row and the folders (blank type) come
// first and the files follow grouped by type.
class BrowserModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        NameColumn = 0,
        SizeColumn,
        TypeColumn,
        DateColumn,
        ColumnCount
    };
    enum class Kind
    {
        Up,
        Folder,
        File
    };
    struct Row
    {
        Kind kind = Kind::File;
        QString name;
        qint64 size = -1;
        qint64 modified = 0;
        std::uint16_t typeSlot = 0;
    };

    explicit BrowserModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // Replaces every row at once.
    void setRows(std::vector<Row>&& rows);
    const Row& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(rows_.size()); }
    QString columnText(int row, int column) const;
    // Sorts by the column's text (ascending); name and date then by type.
    void sortByColumn(int column);
    int sortColumn() const { return sortColumn_; }
    // The current folder (ends with '/'): drags carry full paths.
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }

    TypeIconCache& typeIcons() { return types_; }
    // Pictures for the up and folder rows where the icon theme has none.
    void setFolderIcons(const QIcon& up, const QIcon& folder);
    void relabel();

    // The drag format of browser files: full paths, one per line.
    static const QString kDragMime;

private:
    void stableSortBy(int column);

    std::vector<Row> rows_;
    mutable TypeIconCache types_;
    int sortColumn_ = NameColumn;
    QString folder_;
    QIcon upIcon_;
    QIcon folderIcon_;
};

} // namespace sonolux
