#pragma once

#include <QObject>
#include <QTimer>

namespace sonolux {

// Keeps <program folder>/cd/ in step with the drive (or the disc image):
// checks at start and then every `intervalMs`, writing the track files while
// a disc is present and removing them when it goes.
class CdTrackFileWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CdTrackFileWatcher(int intervalMs = 3000, QObject* parent = nullptr);

    // One check now; true when a disc is present.
    bool refresh();

signals:
    // The disc came or went (or another disc came).
    void discChanged(bool present);

private:
    QTimer timer_;
    quint32 lastDiscId_ = 0;
    bool lastPresent_ = false;
};

} // namespace sonolux
