#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace sonolux::karaoke {

// The small window "please wait" shown while the lyrics of a MIDI karaoke
// file are taken out; the main window is disabled meanwhile and keeps its
// timers running.
class FrmKarOut : public QWidget
{
    Q_OBJECT

public:
    explicit FrmKarOut(QWidget* parent = nullptr);

    // Shows the window, extracts the lyrics of `path` and closes it again.
    // The notice of the unknown-format scan goes to `notice`.
    static QString ExtractKarLyrics(const QString& path, QWidget* mainWindow,
                                    const std::function<void(const QString&)>& notice);

private:
    QLabel* label_ = nullptr;
};

} // namespace sonolux::karaoke
