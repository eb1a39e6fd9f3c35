#pragma once

#include <QString>

class QWidget;

namespace sonolux {

// The desktop's folder chooser, limited to local folders. The chosen folder
// (without trailing '/'), or an empty string when cancelled.
QString ChooseFolder(QWidget* owner, const QString& title);

} // namespace sonolux
