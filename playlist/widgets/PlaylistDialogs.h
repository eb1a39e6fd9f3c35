#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace sonolux {

// The dialogs the playlist commands use. Each is replaceable, so that tests
// and scripted runs answer them without a person.
struct PlaylistDialogs
{
    std::function<void(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                       const QString& text)>
        message;
    // Input box: the text entered, nullopt when cancelled.
    std::function<std::optional<QString>(QWidget* owner, const QString& title,
                                         const QString& prompt)>
        askText;
    // Open and save dialogs: filter in Qt's form ("Name (*.a *.b);;..."),
    // start folder and proposed file name; the chosen path, empty when cancelled.
    std::function<QString(QWidget* owner, const QString& title, const QString& filter,
                          const QString& folder, const QString& fileName)>
        openFile;
    std::function<QString(QWidget* owner, const QString& title, const QString& filter,
                          const QString& folder, const QString& fileName,
                          const QString& defaultSuffix)>
        saveFile;
};

// The dialogs in use; the platform's by default.
PlaylistDialogs& playlistDialogs();
// Puts the platform's dialogs back.
void ResetPlaylistDialogs();

} // namespace sonolux
