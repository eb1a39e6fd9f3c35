#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace sonolux {

// The nine labels of the track properties panel: a caption and a hint each
// (a hint's first character says whether the label is clickable; the panel
// itself does not show it).
struct TrackProperties
{
    std::array<QString, 9> captions;
    std::array<QString, 9> hints;
};

// The position slider as the engine and the playback timer see it. The
// value is always held inside [minimum, maximum], as a slider holds it, so
// a position past the end reads as the end.
struct PositionRange
{
    qint64 minimum = 0;
    qint64 maximum = 0;
    qint64 value = 0;
    qint64 smallChange = 1;
    qint64 largeChange = 1;
};

// What the display panel shows, filled by the engine and the playback
// timer and read by the widgets (which hold no state of their own). Every
// change emits changed(); the widgets repaint from here.
class TrackDisplay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    qint64 totalMs() const { return totalMs_; }
    void setTotalMs(qint64 ms);
    qint64 elapsedMs() const { return elapsedMs_; }
    void setElapsedMs(qint64 ms);

    const PositionRange& position() const { return position_; }
    // Minimum and maximum in whichever order keeps minimum <= maximum.
    void setRange(qint64 minimum, qint64 maximum);
    void setPositionValue(qint64 value);
    void setChanges(qint64 small, qint64 large);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    const QString& trayTip() const { return trayTip_; }
    void setTrayTip(const QString& tip);

    const TrackProperties& properties() const { return properties_; }
    void setProperties(const TrackProperties& properties);

signals:
    void changed();
    void positionChanged();
    void captionChanged(const QString& caption);
    void trayTipChanged(const QString& tip);
    void titleChanged(const QString& title);

private:
    QString title_;
    qint64 totalMs_ = 0;
    qint64 elapsedMs_ = 0;
    PositionRange position_;
    QString caption_;
    QString trayTip_;
    TrackProperties properties_;
};

} // namespace sonolux
