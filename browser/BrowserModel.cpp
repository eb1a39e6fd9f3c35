/*
 * Serves one folder's listing as a four-column Qt table model. setRows replaces every row at once.
 * sortByColumn reorders the rows with stable sorts over each column's display text, then moves the
 * persistent indexes to follow their rows by name and kind. mimeData turns the dragged file rows
 * into folder-prefixed paths, one per line in UTF-8, under kDragMime. Theme icons are looked up
 * once at construction, and setFolderIcons only fills the ones the theme lacked.
 */
#include "browser/BrowserModel.h"

#include "core/TextTable.h"
#include "platform/NaturalOrder.h"
#include "playlist/ColumnTexts.h"

#include <QMimeData>

#include <algorithm>
#include <numeric>

namespace sonolux {

const QString BrowserModel::kDragMime = QStringLiteral("application/x-sonolux-browser-files");

BrowserModel::BrowserModel(QObject* parent)
    : QAbstractTableModel(parent),
      // The browser's fallback word is the same in both languages.
      types_([](const QString& extension) {
          return TypeTextFor(extension, QStringLiteral("Fichier "));
      })
{
    upIcon_ = QIcon::fromTheme(QStringLiteral("go-up"));
    folderIcon_ = QIcon::fromTheme(QStringLiteral("folder"));
}

int BrowserModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int BrowserModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString BrowserModel::columnText(int index, int column) const
{
    const Row& r = row(index);
    switch (column) {
    case NameColumn:
        return r.kind == Kind::Up ? QStringLiteral("..") : r.name;
    case SizeColumn:
        return r.kind == Kind::Up
                   ? QString()
                   : (r.kind == Kind::Folder ? QStringLiteral(" ") : SizeText(r.size));
    case TypeColumn:
        return r.kind == Kind::Up
                   ? QString()
                   : (r.kind == Kind::Folder ? QStringLiteral(" ") : types_.typeText(r.typeSlot));
    case DateColumn:
        return r.kind == Kind::Up ? QString() : DateText(r.modified);
    default:
        return QString();
    }
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const
{
    // row() does no bounds check, so an index past the rows must stop here.
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return columnText(index.row(), index.column());
    case Qt::DecorationRole:
        if (index.column() != NameColumn)
            return {};
        switch (row(index.row()).kind) {
        case Kind::Up:
            return upIcon_;
        case Kind::Folder:
            return folderIcon_;
        case Kind::File:
            // The slot was given to the row by the icon cache when the folder was listed.
            return types_.icon(row(index.row()).typeSlot);
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant BrowserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The order must match the Column enum, since section indexes this array directly.
    static const int kTexts[] = {Text::ColumnName, Text::ColumnSize, Text::ColumnType,
                                 Text::ColumnDate};
    return section >= 0 && section < ColumnCount ? LoadText(kTexts[section]) : QString();
}

Qt::ItemFlags BrowserModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only file rows can be dragged; the up and folder rows cannot.
    if (row(index.row()).kind == Kind::File)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList BrowserModel::mimeTypes() const
{
    return {kDragMime};
}

QMimeData* BrowserModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList paths;
    // A row selected across all four columns arrives as four indexes; the flag lets it add one
    // path, not four.
    std::vector<char> taken(rows_.size(), 0);
    for (const QModelIndex& index : indexes) {
        const auto r = static_cast<std::size_t>(index.row());
        if (r < rows_.size() && !taken[r] && rows_[r].kind == Kind::File) {
            taken[r] = 1;
            // folder_ ends with '/', so the name is simply appended.
            paths.append(folder_ + rows_[r].name);
        }
    }
    // The returned object goes to Qt's drag code, which takes ownership of it.
    auto* data = new QMimeData;
    data->setData(kDragMime, paths.join(QLatin1Char('\n')).toUtf8());
    return data;
}

void BrowserModel::setRows(std::vector<Row>&& rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void BrowserModel::stableSortBy(int column)
{
    // Keys are worked out once by original position, because the comparator indexes them while
    // rows_ is still unmoved.
    std::vector<QString> keys(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        keys[i] = columnText(static_cast<int>(i), column);
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // Names go in the order a file manager shows them ("track 2" before
    // "track 10"); the other columns' texts are made to sort as text.
    if (column == NameColumn) {
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
            return CompareNaturally(keys[a], keys[b]) < 0;
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
            return keys[a].compare(keys[b], Qt::CaseInsensitive) < 0;
        });
    }
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    // order holds the original positions; the moved-from rows are dropped along with the old
    // vector.
    for (std::size_t i : order)
        sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
}

void BrowserModel::sortByColumn(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged();
    // Each persistent index is keyed by name, a \x01 separator and the kind number, so a folder
    // and a file with the same name stay apart.
    const QModelIndexList before = persistentIndexList();
    std::vector<QString> names;
    for (const QModelIndex& index : before)
        names.push_back(row(index.row()).name + QLatin1Char('\x01') +
                        QString::number(static_cast<int>(row(index.row()).kind)));
    stableSortBy(column);
    // The type pass is stable, so within each type the name or date order stays. Two MP3 files
    // sorted a, b by name are still a, b after it.
    if (column == NameColumn || column == DateColumn)
        stableSortBy(TypeColumn);
    sortColumn_ = column;
    // Persistent indexes (the selection) follow their rows.
    QHash<QString, int> where;
    for (int i = 0; i < count(); ++i)
        where.insert(
            row(i).name + QLatin1Char('\x01') + QString::number(static_cast<int>(row(i).kind)), i);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(where.value(names[static_cast<std::size_t>(i)], 0), before[i].column()));
    // Qt expects the persistent indexes to be changed between layoutAboutToBeChanged and
    // layoutChanged.
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void BrowserModel::setFolderIcons(const QIcon& up, const QIcon& folder)
{
    // Only a missing theme icon is replaced; a theme icon stays.
    if (upIcon_.isNull())
        upIcon_ = up;
    if (folderIcon_.isNull())
        folderIcon_ = folder;
}

void BrowserModel::relabel()
{
    // Makes views fetch every header text again from LoadText.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

} // namespace sonolux
