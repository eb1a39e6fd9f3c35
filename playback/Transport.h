#pragma once

#include "playback/SpeedRules.h"
#include "playback/VideoHost.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace sonolux {

class PlaybackEngine;

// The transport: the command numbers every window uses (0 stop, 1 pause or
// resume, 2 play, 3 previous, 4 next), the play order with loop and
// shuffle, the playback timer's work, seeking with the position slider, the
// speed commands and the MP3 priority.
//
// Loop starts from AppState's Loop, shuffle off; applyStoredModes() reads
// the preferences "Loop" and "Shuffle". Toggling a mode writes its
// preference. The timer runs every 300 ms, every 50 ms while the karaoke
// player is open. It is the video window's host.
class Transport : public QObject, public VideoHost
{
    Q_OBJECT
public:
    enum Command
    {
        Stop = 0,
        PauseResume = 1,
        PlayCommand = 2,
        Previous = 3,
        Next = 4
    };

    explicit Transport(PlaybackEngine& engine, QObject* parent = nullptr);

    // A command given by the user (or a window acting for the user): it
    // takes over from unattended play.
    void command(int number);
    void command(TransportCommand which) override { command(static_cast<int>(which)); }

    // True while the transport plays on by itself: the track before ended,
    // or failed and the next entry is tried. Errors found then are shown
    // where they do not stop the music (status bar, caption), never as a
    // message box waiting for someone who may not be there.
    bool unattended() const { return unattended_; }

    bool loop() const;
    bool shuffle() const { return shuffle_; }
    void toggleLoop();
    void toggleShuffle();
    void applyStoredModes();

    // Speed commands (menu "Vitesse" and Ctrl keys).
    void speed(SpeedCommand command);
    // mnuMP3Prior(item): 0 normal (32), 1 high (128).
    void setMp3Priority(int item);

    // The position slider: press, move with the left button, release.
    void sliderPressed() override;
    void sliderMoved(qint64 value, bool leftButton) override;
    void sliderReleased(qint64 value) override;

    // The rest of the video window's host.
    PositionRange position() const override;
    QString queryDevice(const QString& command, const QString& item) override;
    long sendDevice(const QString& command, const QString& parameters) override;
    void setVideoSpeed(int speed, int mainItem) override;
    int videoSpeed() const override;
    void closeAll() override;

    // One tick of the playback timer (also called by tests).
    void tick();

    PlaybackEngine& engine() { return engine_; }

signals:
    // After every command: the engine may have opened, paused or closed.
    void commandDone(int number);
    void loopChanged(bool on);
    void shuffleChanged(bool on);
    // The mnuSpeed2 item to check, -1 for none (the video window follows).
    void speedItemChanged(int item);
    void mp3PriorityChanged(int item);
    // The video window must go (end of the list, Previous past the start).
    void videoWindowUnloadRequested();

private:
    void run(int number);
    void makeCurrent(int position);
    void checkOutcome();
    void moveOnAfterFailure();
    void stopAtEnd(int index);
    void pauseOrResume();
    void endCheck();

    PlaybackEngine& engine_;
    bool shuffle_ = false;
    bool unattended_ = false;
    // The entries (by path) that failed one after another since the last
    // one that played; the next one is tried once the failure has shown.
    QSet<QString> failedInARow_;
    QTimer moveOn_;
};

} // namespace sonolux
