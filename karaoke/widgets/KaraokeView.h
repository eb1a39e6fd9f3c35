#pragma once

#include "karaoke/KaraokeClock.h"
#include "karaoke/KaraokeRenderer.h"
#include "karaoke/widgets/KarSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QThread;

namespace sonolux::karaoke {

// The karaoke display component. A window gives it a drawing area and a
// file; from then on it draws the lyrics there by itself, in step with the
// positions the player sends, animating at the screen's frame rate between
// two positions. It reads synchronisation files of kind "KDT", MIDI karaoke
// files and LRC files; a synchronisation file of kind "MP3" is refused.
class KaraokeView : public QObject
{
    Q_OBJECT

public:
    explicit KaraokeView(QObject* parent = nullptr, KaraokeClock::Now now = {});
    ~KaraokeView() override;

    // Starts showing `path`; false (and nothing shown) when the file is not
    // one the component reads. A large file is read on a worker thread: the
    // answer is then true at once and loaded() tells how it went.
    bool init_kar(KarSettings& settings, const QString& path, const QString& fontName);
    void stop_kar();
    // An information text, the title, the artist and the kind of file
    // ("KDT", "MIDI", "LRC"), each at most 254 characters; empty when nothing runs.
    void GetKarInfos(QString* info, QString* title, QString* artist, QString* kind) const;
    // New size, colours, font or display type for the running display.
    bool Modification(KarSettings& settings, const QString& fontName);
    void Rafraichir();
    // Nonzero when display type `index` (from 1) exists; its name, in French
    // (language 0) or English (1), at most 79 characters.
    qint32 getinternalbmp(quint8 index, quint8 language, QString* name, qint32 reserved = 0) const;
    // The position being heard, in milliseconds.
    void SendPos(qint32 position);

    bool IsRunning() const { return running_; }
    // A file read on a worker is being read.
    bool IsLoading() const { return loading_; }

    // Files larger than this are read off the user interface thread.
    static constexpr qint64 kBackgroundLoadBytes = 256 * 1024;

    double Position() const { return clock_.Position(); }
    const KaraokeRenderer& Renderer() const { return renderer_; }

signals:
    // A file read on a worker is shown now (accepted), or was refused after all.
    void loaded(bool accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const KarSettings& settings, const QString& fontName);
    void frame();
    void loadInBackground(const QString& path);

    KaraokeRenderer renderer_;
    KaraokeClock clock_;
    QPointer<QWidget> dest_;
    QImage* fond_ = nullptr;
    QTimer frameTimer_;
    bool running_ = false;
    bool loading_ = false;
    // Which init_kar a worker's result belongs to; a later start or stop
    // makes an older result stale.
    int generation_ = 0;
    QList<QThread*> loaders_;
    double lastDrawn_ = -1;
};

} // namespace sonolux::karaoke
