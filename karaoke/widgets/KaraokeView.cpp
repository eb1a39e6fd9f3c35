/*
 * Draws time-synced karaoke lyrics into a widget it does not own: it takes over that widget's
 * paint events through an event filter and paints the renderer's picture at the clock's position.
 * init_kar resets everything, applies the settings and loads the song, either at once or on a
 * worker thread whose result is checked against a generation counter. SendPos feeds the clock, and
 * a frame timer repaints only when the clock's position has moved. stop_kar must come before
 * another song or a teardown, because it makes pending worker results stale.
 */
#include "karaoke/widgets/KaraokeView.h"

#include "karaoke/KaraokeSongLoader.h"
#include "karaoke/SyncFile.h"
#include "platform/PathHelpers.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <memory>

namespace sonolux::karaoke {
namespace {

// Reads 0x00BBGGRR with red in the low byte, so 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor fromBgr(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

KaraokeView::KaraokeView(QObject* parent, KaraokeClock::Now now)
    : QObject(parent), clock_(std::move(now))
{
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &KaraokeView::frame);
}

KaraokeView::~KaraokeView()
{
    if (dest_)
        dest_->removeEventFilter(this);
    // A reading worker only touches its own result; it ends with the file.
    for (QThread* loader : loaders_) {
        // A worker leaves this list only when its finished handler has run, so any thread still
        // listed is waited for before it is deleted.
        loader->wait();
        delete loader;
    }
}

bool KaraokeView::init_kar(KarSettings& settings, const QString& path, const QString& fontName)
{
    // Bumping the generation here means that a worker still reading an earlier file is ignored
    // when it finishes.
    stop_kar();
    // The surfaces are taken even for a file that is refused: the drawing
    // area is then repainted with its background, not left with whatever
    // was drawn there before.
    apply(settings, fontName);
    Rafraichir();
    // A kok file that is not a synchronisation file is refused before any reading; running_ stays
    // false, so the area shows only its background.
    if (ExtensionOf(path).toLower() == QLatin1String("kok") && !IsSyncFile(path))
        return false;
    if (QFileInfo(path).size() > kBackgroundLoadBytes) {
        // Returns true at once with loading_ set and running_ true; loaded() later reports the
        // real outcome.
        loadInBackground(path);
    } else {
        const std::optional<KaraokeSong> song = LoadKaraokeSong(path);
        if (!song)
            return false;
        renderer_.SetSong(*song);
    }
    clock_.Reset();
    running_ = true;
    // The display follows the screen's frame rate, so the highlight moves
    // smoothly between the player's position reports.
    const QScreen* screen =
        dest_ && dest_->screen() ? dest_->screen() : QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() >= 20 ? screen->refreshRate() : 60.0;
    // The interval is the floor of one frame period, with a 5 ms minimum: 60 Hz gives 16 ms, 144
    // Hz gives 6 ms, and 240 Hz gives 4 ms, raised to 5. Rates below 20 Hz are treated as 60 Hz.
    frameTimer_.start(std::max(5, int(std::floor(1000.0 / hz))));
    Rafraichir();
    return true;
}

void KaraokeView::loadInBackground(const QString& path)
{
    loading_ = true;
    const int generation = generation_;
    auto result = std::make_shared<std::optional<KaraokeSong>>();
    QThread* loader = QThread::create([path, result] { *result = LoadKaraokeSong(path); });
    loaders_.push_back(loader);
    connect(loader, &QThread::finished, this, [this, loader, result, generation] {
        loaders_.removeOne(loader);
        loader->deleteLater();
        // A stop_kar or a newer init_kar has happened since this read began, so the result is
        // dropped.
        if (generation != generation_)
            return;
        loading_ = false;
        if (!*result) {
            // init_kar already marked the display running, so a failed read must undo that and
            // leave the background shown.
            frameTimer_.stop();
            running_ = false;
            Rafraichir();
            emit loaded(false);
            return;
        }
        renderer_.SetSong(**result);
        // A value of -1 never equals a clock position, so the next frame repaints with the new
        // song.
        lastDrawn_ = -1;
        Rafraichir();
        emit loaded(true);
    });
    loader->start();
}

void KaraokeView::stop_kar()
{
    ++generation_;
    loading_ = false;
    frameTimer_.stop();
    running_ = false;
    renderer_.SetSong({});
    clock_.Reset();
    lastDrawn_ = -1;
    Rafraichir();
}

void KaraokeView::GetKarInfos(QString* info, QString* title, QString* artist, QString* kind) const
{
    const KaraokeSong& song = renderer_.Song();
    // Each text is truncated to 254 characters. While nothing runs, all four outputs are empty,
    // and null pointers are skipped.
    const auto cut = [](const QString& s) { return s.left(254); };
    QString information;
    if (running_)
        information = song.InfoLines.isEmpty()
                          ? QStringLiteral("%1 : %2").arg(song.Kind).arg(song.SyllableCount())
                          : song.InfoLines.join(QStringLiteral(" / "));
    if (info)
        *info = cut(information);
    if (title)
        *title = running_ ? cut(song.Title) : QString();
    if (artist)
        *artist = running_ ? cut(song.Artist) : QString();
    if (kind)
        *kind = running_ ? cut(song.Kind) : QString();
}

bool KaraokeView::Modification(KarSettings& settings, const QString& fontName)
{
    // Nothing is applied while stopped; init_kar applies settings itself.
    if (!running_)
        return false;
    apply(settings, fontName);
    Rafraichir();
    return true;
}

void KaraokeView::apply(const KarSettings& settings, const QString& fontName)
{
    // The filter moves with the drawing area, so that only the current area's paints are
    // intercepted.
    if (dest_ != settings.KarDest) {
        if (dest_)
            dest_->removeEventFilter(this);
        dest_ = settings.KarDest;
        if (dest_)
            dest_->installEventFilter(this);
    }
    fond_ = settings.KarFond;
    KaraokeStyle style;
    style.UnsungFill = fromBgr(settings.Colors[0]);
    style.UnsungOutline = fromBgr(settings.Colors[1]);
    style.SungFill = fromBgr(settings.Colors[2]);
    style.SungOutline = fromBgr(settings.Colors[3]);
    // A blank font name falls back to Arial, and the font height is never below 4.
    style.FontFamily = fontName.trimmed().isEmpty() ? QStringLiteral("Arial") : fontName.trimmed();
    style.FontHeight = std::max(4, int(settings.FontHeight));
    style.DisplayType = settings.DisplayType;
    renderer_.SetStyle(style);
    // A non-positive width or height takes the drawing area's size, or 640 by 220 when there is no
    // area.
    const QSize size(settings.Width > 0 ? settings.Width : (dest_ ? dest_->width() : 640),
                     settings.Height > 0 ? settings.Height : (dest_ ? dest_->height() : 220));
    renderer_.SetSize(size);
    lastDrawn_ = -1;
}

void KaraokeView::Rafraichir()
{
    if (dest_)
        dest_->update();
}

qint32 KaraokeView::getinternalbmp(quint8 index, quint8 language, QString* name, qint32) const
{
    // Any language other than 1 gives the French name.
    const QString found = KaraokeDisplayTypeName(index, language == 1 ? 1 : 0);
    if (found.isEmpty())
        return 0;
    if (name)
        *name = found.left(79);
    return 1;
}

void KaraokeView::SendPos(qint32 position)
{
    clock_.SendPos(position);
}

void KaraokeView::frame()
{
    if (!dest_ || !dest_->isVisible())
        return;
    const double pos = clock_.Position();
    // The frame is skipped when the clock has not moved since the last paint, so a paused song
    // causes no repaints.
    if (pos == lastDrawn_)
        return;
    dest_->update();
}

bool KaraokeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dest_ && event->type() == QEvent::Paint) {
        QPainter p(dest_);
        // The painted position is recorded here, not in frame(), so that frame() compares against
        // what was actually drawn.
        lastDrawn_ = clock_.Position();
        if (running_) {
            renderer_.Paint(p, lastDrawn_, fond_);
        } else if (fond_ && !fond_->isNull()) {
            p.drawImage(QPointF(0, 0), *fond_);
        } else {
            p.fillRect(dest_->rect(), Qt::black);
        }
        // Returning true consumes the paint, so the widget's own painting never runs.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sonolux::karaoke
