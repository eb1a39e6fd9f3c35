#pragma once

#include <QString>

class QWidget;

namespace sonolux {

// The desktop's properties of a file: the file manager's own sheet through
// org.freedesktop.FileManager1.ShowItemProperties, or, when no file manager
// answers, a small window of ours with the file's facts.
void ShowFileProperties(QWidget* parent, const QString& path);

// What our own window shows: name, folder, type, size, dates, permissions.
QString FileFactsText(const QString& path);

} // namespace sonolux
