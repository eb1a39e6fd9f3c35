#pragma once

#include <QString>
#include <QStringList>

namespace sonolux {

// The 126 genre names, numbers 0 to 125, the same in both languages.
const QStringList& GenreTable();

// The name's position in the table, compared exactly; 0 for a name that is
// not there (the empty name included).
int GenreNumberOf(const QString& name);

// The table's name for 0 to 125, empty for any other number.
QString GenreNameOf(int number);

// Appends the 126 names in table order. Lists that show them sort them, so
// going back from a shown name to its number always goes through
// GenreNumberOf, never through a row.
void FillGenreList(QStringList& list);

} // namespace sonolux
