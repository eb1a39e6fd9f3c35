#pragma once

#include <QString>

class QWidget;

namespace sonolux {

// The open dialog for importing lyrics (title text 409, the lyrics filter of
// text 410), starting in the program's lyrics folder. Empty on Cancel.
QString ChooseLyricsFile(QWidget* parent);

// A filter of the text table ("description|patterns") as the file dialogs
// write it ("description (patterns)"), patterns separated by spaces.
QString DialogFilterOf(const QString& tableFilter);

} // namespace sonolux
