#include "playback/PlaybackEngine.h"

#include "core/AppState.h"
#include "core/CdTrackLookup.h"
#include "core/Seam.h"
#include "core/SyncFileFinder.h"
#include "core/TextTable.h"
#include "media/mci/MciApi.h"
#include "media/mci/MciCommand.h"
#include "media/mp3/Mp3Library.h"
#include "platform/PathHelpers.h"
#include "platform/ProcessPriority.h"
#include "playback/DeviceKind.h"
#include "playback/DeviceNumber.h"
#include "playback/PlaybackFormats.h"
#include "playback/SpeedRules.h"
#include "playback/VideoWindowPort.h"
#include "playlist/Playlist.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QThread>

#include <cmath>

namespace sonolux {
namespace {

const QString kAlias = QStringLiteral("GoMci");
const QString kProgramName = QStringLiteral("Orvane Sonolux");

// Bounds each wait for a device to report "ready".
constexpr int kReadyTimeoutMs = 15000;

bool readsTrue(const QString& text)
{
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

PlaybackEngine::PlaybackEngine(Playlist& playlist, TrackDisplay& display, QObject* parent)
    : QObject(parent), playlist_(playlist), display_(display), modPlug_(CreateModPlugPort()),
      soundTools_(CreateSoundToolsPort())
{
    timer_.setInterval(300);
    timer_.setObjectName(QStringLiteral("Timer1"));
}

PlaybackEngine::~PlaybackEngine()
{
    // A stream left playing would outlive the window that shows it.
    if (DeviceKind == kDeviceMp3)
        Mp3Library::instance().closemp3(streamWord_);
    if (ModHandle != 0)
        modPlug_->ModPlug_Destroy(ModHandle);
}

void PlaybackEngine::setModPlugPort(std::unique_ptr<ModPlugPort> port)
{
    if (port)
        modPlug_ = std::move(port);
}

void PlaybackEngine::setSoundToolsPort(std::unique_ptr<SoundToolsPort> port)
{
    if (port)
        soundTools_ = std::move(port);
}

QString PlaybackEngine::CurrentPath() const
{
    return playlist_.CurrentPath;
}

void PlaybackEngine::setCurrentPath(const QString& path)
{
    playlist_.CurrentPath = path;
}

int PlaybackEngine::CurrentIndex() const
{
    return playlist_.CurrentIndex;
}

void PlaybackEngine::setCurrentIndex(int index)
{
    playlist_.CurrentIndex = index;
}

QString PlaybackEngine::currentExtension() const
{
    return ExtensionOf(CurrentPath()).toLower();
}

QString PlaybackEngine::entryTitle() const
{
    return playlist_.name(CurrentIndex());
}

// --- MCI command layer --------------------------------------------------------

long PlaybackEngine::SendCommand(const QString& command, const QString& parameters)
{
    if (CurrentPath().isEmpty())
        return MCIERR_INVALID_DEVICE_NAME;
    const QString text = parameters.isEmpty()
                             ? command + QLatin1Char(' ') + kAlias
                             : command + QLatin1Char(' ') + kAlias + QLatin1Char(' ') + parameters;
    return mciSendString(text);
}

QString PlaybackEngine::QueryCommand(const QString& command, const QString& item)
{
    QString answer;
    if (mciSendString(command + QLatin1Char(' ') + kAlias + QLatin1Char(' ') + item, &answer) != 0)
        return QString();
    answer = answer.left(127).trimmed();
    if (answer.endsWith(QChar(0)))
        answer.chop(1);
    return answer;
}

long PlaybackEngine::OpenDevice(const QString& path, bool cd)
{
    if (cd)
        return mciSendString(QStringLiteral("open cdaudio shareable alias ") + kAlias);
    // Paths go in as one quoted word, so that blanks and quotes inside them
    // survive the parser.
    const auto openText = [](const QString& p) {
        return QStringLiteral("open %1 alias %2").arg(MciQuoted(p), kAlias);
    };
    long result = mciSendString(openText(path));
    if (result != 0 && path.contains(QLatin1Char('~'))) {
        QString retried = path;
        retried.replace(QLatin1Char('~'), QLatin1Char('#'));
        result = mciSendString(openText(retried));
    }
    return result;
}

bool PlaybackEngine::waitUntilReady(quint64 generation)
{
    QElapsedTimer clock;
    clock.start();
    while (!readsTrue(QueryCommand(QStringLiteral("status"), QStringLiteral("ready")))) {
        if (clock.elapsed() > kReadyTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (generation != generation_)
            return false; // another command closed or reopened meanwhile
        QThread::msleep(5);
    }
    return generation == generation_;
}

// --- Opening --------------------------------------------------------------------

void PlaybackEngine::OpenCurrent()
{
    CloseAll();
    openFailed_ = false;
    playFailed_ = false;
    if (video_ && video_->isVideoWindowVisible())
        video_->setVideoCaption(LoadText(345));

    if (CurrentPath().isEmpty()) {
        if (playlist_.count() == 0)
            return;
        setCurrentIndex(1);
        setCurrentPath(playlist_.fullPath(1));
    }

    KaraokePath.clear();
    KaraokeKind.clear();
    if (SyncFileFinder* finder = Seam<SyncFileFinder>::provider()) {
        const SyncFileChoice sync = finder->findSyncFile(CurrentPath());
        KaraokePath = sync.path;
        KaraokeKind = sync.kind;
    }
    ShortPath = ShortPathOf(CurrentPath());
    const QString e = currentExtension();

    const PlaybackFormats& formats = playbackFormats();
    switch (ChooseDevice(e, formats.modExtensionTable(), formats.mp3LibrarySwitch())) {
    case DeviceChoice::ModPlugin:
        OpenMod();
        break;
    case DeviceChoice::CdAudio:
        OpenCd();
        break;
    case DeviceChoice::Mp3Library:
        emit cdInformationUnloadRequested();
        setTitle(entryTitle());
        OpenMp3();
        break;
    case DeviceChoice::MciWithTag:
        emit cdInformationUnloadRequested();
        setTitle(entryTitle());
        if (soundTools_->vu_metre_statut() == 1)
            soundTools_->vu_metre_pause();
        OpenMci(true);
        break;
    case DeviceChoice::Mci:
        emit cdInformationUnloadRequested();
        setTitle(entryTitle());
        OpenMci(false);
        break;
    }

    // The common tail.
    applyProcessPriority(e);
    if (Speed != 0)
        SendCommand(QStringLiteral("set"), QStringLiteral("speed %1").arg(Speed));
    else
        Speed = 1000;
    playlist_.setActivePosition(CurrentIndex());
    emit trackMenusChanged(e == QLatin1String("wav"), DeviceKind == kDeviceMp3,
                           DeviceKind == kDeviceCd);
    PositionUpdates = true;
    open_ = !openFailed_;
    emit opened();
}

void PlaybackEngine::setTitle(const QString& title)
{
    display_.setTitle(title);
}

void PlaybackEngine::markCaption(bool failed)
{
    const QString title = display_.title();
    if (failed) {
        display_.setCaption(kProgramName + QStringLiteral(" : ") + title + LoadText(359));
        display_.setTrayTip(title + LoadText(359));
    } else {
        display_.setCaption(kProgramName + QStringLiteral(" : ") + title);
        display_.setTrayTip(title);
    }
}

void PlaybackEngine::applyProcessPriority(const QString& extension)
{
    // Our media devices run inside this process: the MP3 priority choice
    // applies to it. Raising it is refused without the permission to; the
    // play goes on at the normal priority then.
    const bool high = extension == QLatin1String("mp3") && appState().MP3 == 128;
    SetProcessPriority(high ? PriorityClass::High : PriorityClass::Normal);
}

void PlaybackEngine::OpenMci(bool showTag)
{
    // Paths keep their case here: lower-casing would name another file.
    const long r = OpenDevice(ShortPath);
    if (r != 0) {
        // Nothing is open: the kind of the track before must not lead Play
        // to a device that is not there.
        DeviceKind = kDeviceAudio;
        openFailed_ = true;
        markCaption(true);
        return;
    }
    markCaption(false);
    SendCommand(QStringLiteral("set"), QStringLiteral("time format milliseconds"));
    DeviceKind = readsTrue(QueryCommand(QStringLiteral("capability"), QStringLiteral("has video")))
                     ? kDeviceVideo
                     : kDeviceAudio;
    const qint64 start =
        DeviceNumber(QueryCommand(QStringLiteral("status"), QStringLiteral("start position")));
    const qint64 length =
        DeviceNumber(QueryCommand(QStringLiteral("status"), QStringLiteral("length")));
    if (length != 0) {
        display_.setRange(start, start + length);
        display_.setPositionValue(start);
        display_.setChanges(std::max<qint64>(1, length / 10), std::max<qint64>(1, length / 10));
    } else {
        display_.setRange(0, 0);
    }
    timer_.start();
    display_.setTotalMs(length);
    display_.setElapsedMs(0);
    fillMciProperties(currentExtension());
    if (showTag)
        ShowTagInfo();
}

void PlaybackEngine::fillMciProperties(const QString& extension)
{
    TrackProperties p;
    const auto query = [this](const char* command, const char* item) {
        return QueryCommand(QLatin1String(command), QLatin1String(item));
    };
    p.captions[0] = CurrentPath();
    p.hints[0] = LoadText(346);
    p.captions[1] =
        extension == QLatin1String("kar") ? query("info", "name") : FileNameOf(CurrentPath());
    p.hints[1] = LoadText(347);
    p.captions[2] = query("info", "copyright");
    p.hints[2] = QStringLiteral("0Copyright");
    p.captions[3] = query("info", "product");
    p.hints[3] = LoadText(361);
    p.captions[4] = query("info", "input");
    p.hints[4] = LoadText(362);
    const QString bits = query("status", "bitspersample");
    if (bits.isEmpty())
        p.captions[5].clear();
    else if (DeviceNumber(bits) == 0)
        p.captions[5] = LoadText(360);
    else
        p.captions[5] = bits;
    p.hints[5] = QStringLiteral("0Bits / sample");
    p.captions[6] = query("status", "samplespersec");
    p.hints[6] = QStringLiteral("0Samples / seconde");
    const QString channels = query("status", "channels");
    p.captions[7] = channels == QLatin1String("1")   ? QStringLiteral("mono")
                    : channels == QLatin1String("2") ? QStringLiteral("stereo")
                                                     : QString();
    p.hints[7] = QStringLiteral("0Mode (stereo/mono)");
    p.captions[8] = query("status", "tempo");
    p.hints[8] = LoadText(363);
    display_.setProperties(p);
}

TrackProperties PlaybackEngine::mpegProperties(const std::optional<TagFields>& tag) const
{
    TrackProperties p;
    const bool hasTag = tag && !tag->rawText.isEmpty();
    p.captions[0] = CurrentPath();
    p.hints[0] = LoadText(346);
    p.captions[1] = hasTag && tag->title.trimmed().size() >= 2 ? tag->title.trimmed()
                                                               : FileNameOf(CurrentPath());
    p.hints[1] = LoadText(353);
    p.captions[2] = hasTag ? tag->artist.trimmed() : QString();
    p.hints[2] = LoadText(354);
    p.captions[3] = QStringLiteral("<< MP3_32.DLL Setup >>");
    p.hints[3] = LoadText(355);
    p.captions[4] = QStringLiteral("MPEG %1 - Layer %2").arg(Mpeg.Version).arg(Mpeg.Layer);
    p.hints[4] = LoadText(356);
    p.captions[5] = QStringLiteral("%1 Hz - %2 Kbits - %3")
                        .arg(Mpeg.SampleRate)
                        .arg(Mpeg.BitRate)
                        .arg(Mpeg.ChannelMode);
    p.hints[5] = LoadText(357);
    if (hasTag) {
        p.captions[6] = tag->album.trimmed() + QStringLiteral(" - ") + tag->year.trimmed();
        p.captions[7] = tag->genre.trimmed() + QStringLiteral(" - ") + tag->comment.trimmed();
    }
    p.captions[8] = QStringLiteral("<< ID3 TAG Edit >>");
    p.hints[8] = LoadText(358);
    return p;
}

void PlaybackEngine::ShowTagInfo()
{
    const std::optional<TagFields> tag = readTag();
    TagText = tag ? tag->rawText : QString();
    const TrackProperties mpeg = mpegProperties(tag);
    TrackProperties p = display_.properties();
    for (int i : {1, 2, 6, 7})
        p.captions[i] = mpeg.captions[i];
    p.hints[0] = LoadText(346);
    p.hints[1] = LoadText(353);
    p.hints[2] = LoadText(354);
    p.hints[6].clear();
    p.hints[7].clear();
    display_.setProperties(p);
}

std::optional<TagFields> PlaybackEngine::readTag() const
{
    if (TagReader* reader = Seam<TagReader>::provider())
        return reader->readTag(CurrentPath());
    return std::nullopt;
}

void PlaybackEngine::showMp3Error()
{
    QString text;
    Mp3Library::instance().erreurmp3(text);
    emit libraryError(CurrentPath(), text.trimmed());
}

void PlaybackEngine::OpenMp3()
{
    DeviceKind = kDeviceMp3;
    Mp3Library& mp3 = Mp3Library::instance();
    const bool ok = mp3.openmp3(CurrentPath()) != 0;
    if (!ok) {
        // A file the MPEG library makes no sense of (no run of agreeing
        // frames) may still play through the wave device's decoder.
        OpenMci(true);
        if (!openFailed_)
            return;
        DeviceKind = kDeviceMp3;
        showMp3Error();
        openFailed_ = true;
    }
    Mpeg = MpegInfo();
    if (ok) {
        QString info;
        mp3.infomp3(info);
        const QStringList f = info.split(QLatin1Char(','));
        if (f.size() >= 6) {
            Mpeg.ChannelMode = f[0].trimmed();
            Mpeg.SampleRate = static_cast<qint32>(DeviceNumber(f[1]));
            Mpeg.Version = static_cast<int>(DeviceNumber(f[2]));
            Mpeg.Layer = static_cast<int>(DeviceNumber(f[3]));
            Mpeg.BitRate = static_cast<qint32>(DeviceNumber(f[4]));
            Mpeg.TotalSamples = DeviceNumber(f[5]);
        }
    }
    const std::optional<TagFields> tag = readTag();
    TagText = tag ? tag->rawText : QString();

    // A stream that could not be read has no rate: its length is 0.
    const qint64 maximum =
        Mpeg.SampleRate > 0
            ? std::llround(static_cast<double>(Mpeg.TotalSamples) / Mpeg.SampleRate * 1000.0)
            : 0;
    display_.setRange(0, maximum);
    display_.setPositionValue(0);
    display_.setChanges(std::max<qint64>(1, maximum / 10), std::max<qint64>(1, maximum / 10));
    timer_.start();
    display_.setTotalMs(Mpeg.SampleRate > 0 ? (Mpeg.TotalSamples / Mpeg.SampleRate) * 1000 : 0);
    display_.setElapsedMs(0);
    display_.setProperties(mpegProperties(tag));
    markCaption(!ok);
}

void PlaybackEngine::OpenMod()
{
    DeviceKind = kDeviceMod;
    modPlug_->ResetLastSongPos();
    if (ModHandle != 0) {
        modPlug_->ModPlug_Stop(ModHandle);
        modPlug_->ModPlug_Destroy(ModHandle);
        ModHandle = 0;
    }
    ModHandle =
        modPlug_->ModPlug_CreateEx(QStringLiteral("controls|stereo|volume|100|autostart|false"));
    if (ModHandle == 0) {
        setTitle(entryTitle());
        openFailed_ = true;
        markCaption(true);
        return;
    }
    // The plug-in draws no window of its own here.
    modPlug_->ModPlug_SetWindow(ModHandle, 0);
    modPlug_->ModPlug_Load(ModHandle, CurrentPath());
    const qint64 maximum = modPlug_->ModPlug_GetMaxPosition(ModHandle);
    display_.setRange(0, maximum);
    display_.setPositionValue(0);
    display_.setChanges(std::max<qint64>(1, maximum / 10), std::max<qint64>(1, maximum / 10));
    modPlug_->ModPlug_IsReady(ModHandle);
    timer_.start();
    display_.setTotalMs(modPlug_->ModPlug_GetSongLength(ModHandle));
    display_.setElapsedMs(0);

    TrackProperties p;
    p.captions[0] = CurrentPath();
    p.hints[0] = LoadText(346);
    p.captions[1] = FileNameOf(CurrentPath());
    p.hints[1] = LoadText(347);
    p.captions[3] = QStringLiteral("<< MOD Plugin Setup >>");
    p.hints[3] = LoadText(348);
    display_.setProperties(p);
    setTitle(entryTitle());
    // A module the plug-in could not read has no length.
    openFailed_ = maximum <= 0;
    markCaption(openFailed_);
}

void PlaybackEngine::OpenCd()
{
    DeviceKind = kDeviceCd;
    CdTrack = CdTrackNumberOf(FileNameOf(CurrentPath()));
    const long r = OpenDevice(CurrentPath().toLower(), true);
    SendCommand(QStringLiteral("set"), QStringLiteral("time format milliseconds"));
    CdTrackCount = static_cast<int>(
        DeviceNumber(QueryCommand(QStringLiteral("status"), QStringLiteral("number of tracks"))));
    CdTrackStart = DeviceNumber(
        QueryCommand(QStringLiteral("status"), QStringLiteral("position track %1").arg(CdTrack)));
    CdTrackLength = DeviceNumber(
        QueryCommand(QStringLiteral("status"), QStringLiteral("length track %1").arg(CdTrack)));
    display_.setRange(CdTrackStart, CdTrackStart + CdTrackLength);
    display_.setPositionValue(CdTrackStart);
    display_.setChanges(std::max<qint64>(1, CdTrackLength / 10),
                        std::max<qint64>(1, CdTrackLength / 10));
    timer_.start();
    display_.setTotalMs(CdTrackLength);
    display_.setElapsedMs(0);

    CdIdentity = QueryCommand(QStringLiteral("info"), QStringLiteral("identity"));
    QString artist;
    QString album;
    QString trackName;
    CdTrackLookup* database = Seam<CdTrackLookup>::provider();
    if (database && !CdIdentity.isEmpty()) {
        const QString hex = QString::number(DeviceNumber(CdIdentity), 16).toUpper();
        const CdTrackNames names = database->lookUp(hex, CdTrack - 1);
        artist = names.artist;
        album = names.album;
        trackName = names.trackName;
    }
    TrackProperties p;
    p.captions[0] = artist;
    p.hints[0] = LoadText(349);
    p.captions[1] = album;
    p.hints[1] = LoadText(351);
    p.captions[2] = trackName;
    p.hints[2] = LoadText(350);
    p.captions[3] = QStringLiteral("<< Infos CD Audio >>");
    p.hints[3] = LoadText(352);
    display_.setProperties(p);
    if (!artist.isEmpty() && !album.isEmpty())
        setTitle(QStringLiteral("[") + artist + QStringLiteral("] - ") + trackName);
    else
        setTitle(entryTitle());
    // No disc (or no such track) is a track that cannot be opened.
    openFailed_ = r != 0 || CdTrack < 1 || CdTrack > CdTrackCount || CdTrackLength <= 0;
    markCaption(openFailed_);
}

// --- Playing and closing ----------------------------------------------------------

void PlaybackEngine::Play()
{
    const quint64 generation = generation_;
    // A device that refused the file would never report "ready"; the MPEG
    // library reports its own failure (below).
    if (openFailed_ && DeviceKind != kDeviceMp3) {
        Playing = false;
        // A picture shown before would otherwise stay, captioned as opening.
        if (video_)
            video_->hideVideo();
        return;
    }
    if (DeviceKind == kDeviceMp3) {
        if (video_)
            video_->hideVideo();
        if (Mp3Library::instance().playmp3(streamWord_) == 0) {
            playFailed_ = true;
            showMp3Error();
        }
        PositionUpdates = true;
        Playing = true;
        return;
    }
    if (DeviceKind == kDeviceMod) {
        if (video_)
            video_->hideVideo();
        modPlug_->ModPlug_Play(ModHandle);
        PositionUpdates = true;
        Playing = true;
        return;
    }
    if (DeviceKind == kDeviceCd) {
        if (video_)
            video_->hideVideo();
        SendCommand(QStringLiteral("play"),
                    QStringLiteral("from %1").arg(display_.position().value));
        Playing = true;
        return;
    }

    const QString deviceType =
        QueryCommand(QStringLiteral("capability"), QStringLiteral("device type"));
    const bool animation = deviceType == QLatin1String("animation");
    const qint64 length =
        DeviceNumber(QueryCommand(QStringLiteral("status"), QStringLiteral("length")));
    if (DeviceKind == kDeviceVideo && !animation) {
        const bool placed = video_ && video_->placeVideo();
        if (placed) {
            video_->setVideoCaption(entryTitle());
            video_->setSlideshow(length == 0);
        } else if (video_) {
            video_->hideVideo();
        }
        if (!waitUntilReady(generation)) {
            playFailed_ = generation == generation_;
            return;
        }
        Playing = true;
        if (video_ && video_->fullScreenFlag() == 1)
            SendCommand(QStringLiteral("play"), QStringLiteral("fullscreen"));
        else
            SendCommand(QStringLiteral("play"));
        return;
    }

    if (video_)
        video_->hideVideo();
    if (length == 0) {
        Playing = false;
        playFailed_ = true;
        display_.setCaption(display_.caption() + LoadText(359));
        return;
    }
    Playing = true;
    if (animation) {
        QueryCommand(QStringLiteral("status"), QStringLiteral("window handle"));
        if (!waitUntilReady(generation)) {
            playFailed_ = generation == generation_;
            return;
        }
        QString parameters;
        if (AnimationPlayParameters(Speed, &parameters))
            SendCommand(QStringLiteral("play"), parameters);
        return;
    }
    if (!waitUntilReady(generation)) {
        playFailed_ = generation == generation_;
        return;
    }
    SendCommand(QStringLiteral("play"));
}

void PlaybackEngine::CloseAll()
{
    ++generation_;
    open_ = false;
    if (DeviceKind == kDeviceCd) {
        SendCommand(QStringLiteral("stop"));
    } else if (DeviceKind == kDeviceMp3) {
        if (Mp3Library::instance().closemp3(streamWord_) == 0)
            showMp3Error();
        streamWord_ = 0;
    } else if (DeviceKind == kDeviceMod) {
        if (ModHandle != 0) {
            modPlug_->ModPlug_Destroy(ModHandle);
            ModHandle = 0;
        }
    }
    mciSendString(QStringLiteral("close all"));
    timer_.stop();
    display_.setPositionValue(0);
    emit trackMenusChanged(false, false, false);
    emit closed();
}

} // namespace sonolux
