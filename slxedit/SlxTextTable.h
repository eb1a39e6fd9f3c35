#pragma once

#include <QString>

namespace sonolux::slxedit {

// SLXedit's own numbered texts. French texts carry their plain number,
// English texts the same number plus kEnglishOffset. An unknown number gives
// an empty text.
inline constexpr int kFrenchOffset = 0;
inline constexpr int kEnglishOffset = 1000;

// Numbers of the texts that have a fixed role in the window.
enum SlxTextNumber : int
{
    TextFileMenu = 1,
    TextConvertMenu = 2,
    TextQuit = 3,
    TextOpen = 4,
    TextSave = 5,
    TextOpenDialogTitle = 6,
    TextDeleteButton = 7,
    TextInfoWhy = 8,
    TextInfoRemovable = 9,
    TextInfoWhat = 10,
    TextInfoHow = 11,
    TextSaveDialogTitle = 12,
    TextCannotRead = 13,
    TextCannotSave = 14,
};

QString slxText(int number);

// slxText(number + languageOffset).
QString slxText(int number, int languageOffset);

// The information area: texts 8 to 11 in the given language, laid out as
// paragraphs separated by blank lines (9 and 10 share one paragraph).
QString slxInformationText(int languageOffset);

} // namespace sonolux::slxedit
