/*
 * Keeps a map of numbered instances, each holding its CreateEx options, the loaded module's path,
 * text and length, the render settings it was built with, and a DecoderStream over a ModuleSource
 * on the shared output stage. Load builds the stream, Play and Stop resume and pause it, and
 * positions are converted between milliseconds and frames at the module's mixing rate. A failing
 * routine leaves its reason in error_, and the text of the last successful Load is kept for
 * GetInfos.
 */
#include "media/modplug/ModPlugin.h"

#include "media/modplug/ModuleSource.h"
#include "media/output/DecoderStream.h"
#include "media/output/OutputStage.h"
#include "platform/Registry.h"

#include <algorithm>

namespace sonolux {

ModPlugin& ModPlugin::instance()
{
    static ModPlugin plugin(OutputStage::instance());
    return plugin;
}

ModPlugin::ModPlugin(OutputStage& stage) : stage_(stage) {}

ModPlugin::~ModPlugin() = default;

ModPlugin::Instance* ModPlugin::find(quint32 handle)
{
    const auto it = instances_.find(handle);
    if (it == instances_.end()) {
        // Every failed lookup records its reason, so callers that only see 0 can read lastError().
        error_ = QStringLiteral("No MOD plug-in instance %1.").arg(handle);
        return nullptr;
    }
    return it->second.get();
}

quint32 ModPlugin::ModPlug_CreateEx(const QString& parameters)
{
    auto instance = std::make_unique<Instance>();
    const QStringList parts = parameters.split(QLatin1Char('|'));
    // The text is read as name/value pairs: a trailing name with no value is ignored, and unknown
    // names or unparsable volumes keep the defaults. For example, "volume|150|autostart|TRUE"
    // gives volume 1.0 and autostart on.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed().toLower();
        const QString value = parts[i + 1].trimmed();
        if (name == QLatin1String("volume")) {
            bool ok = false;
            const int v = value.toInt(&ok);
            if (ok)
                instance->volume = float(std::clamp(v, 0, 100)) / 100.0f;
        } else if (name == QLatin1String("autostart")) {
            instance->autostart = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
    }
    const quint32 handle = nextHandle_++;
    // 0 means failure, so the counter skips it when it wraps.
    if (nextHandle_ == 0)
        nextHandle_ = 1;
    instances_[handle] = std::move(instance);
    return handle;
}

qint32 ModPlugin::ModPlug_SetWindow(quint32 handle, quintptr window)
{
    Instance* instance = find(handle);
    if (!instance)
        return 0;
    instance->window = window; // nothing is drawn: kept for the caller's sake
    return 1;
}

std::int64_t ModPlugin::msOf(const Instance& instance)
{
    return instance.stream ? instance.stream->positionMs() : 0;
}

bool ModPlugin::buildStream(Instance& instance, std::int64_t startMs)
{
    // The old stream is released first, so a failed build leaves the instance with no stream, and
    // IsReady then reports 0.
    instance.stream.reset();
    instance.settings = ModRenderSettings::read();
    QString error;
    auto source = ModuleSource::load(instance.path, instance.settings, &error);
    if (!source) {
        error_ = error;
        return false;
    }
    instance.message = source->message();
    // Rounded to the nearest millisecond: 12.3456 s gives 12346.
    instance.lengthMs = std::int64_t(source->durationSeconds() * 1000.0 + 0.5);
    const int rate = source->sampleRate();
    instance.stream = std::make_unique<DecoderStream>(std::move(source), stage_);
    instance.stream->setVolume(instance.volume);
    // The start becomes frames at the source's rate: 1500 ms at 44100 Hz seeks to frame 66150. A
    // start at or beyond the length is ignored, so playback begins at 0.
    if (startMs > 0 && startMs < instance.lengthMs)
        instance.stream->seek(startMs * rate / 1000);
    if (!instance.stream->error().isEmpty()) {
        error_ = instance.stream->error();
        instance.stream.reset();
        return false;
    }
    return true;
}

qint32 ModPlugin::ModPlug_Load(quint32 handle, const QString& path)
{
    Instance* instance = find(handle);
    if (!instance)
        return 0;
    instance->playing = false;
    instance->path = path;
    instance->message.clear();
    instance->lengthMs = 0;
    const auto lastPos =
        qint32(ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("LastSongPos"), 0));
    if (!buildStream(*instance, std::max(0, lastPos))) {
        lastMessage_.clear();
        return 0;
    }
    lastMessage_ = instance->message;
    if (instance->autostart)
        ModPlug_Play(handle);
    return 1;
}

qint32 ModPlugin::ModPlug_IsReady(quint32 handle)
{
    Instance* instance = find(handle);
    return instance && instance->stream ? 1 : 0;
}

qint32 ModPlugin::ModPlug_GetMaxPosition(quint32 handle)
{
    Instance* instance = find(handle);
    return instance ? qint32(std::min<std::int64_t>(instance->lengthMs, 0x7FFFFFFF)) : 0;
}

qint32 ModPlugin::ModPlug_GetSongLength(quint32 handle)
{
    return ModPlug_GetMaxPosition(handle);
}

qint32 ModPlugin::ModPlug_Play(quint32 handle)
{
    Instance* instance = find(handle);
    if (!instance)
        return 0;
    if (!instance->stream) {
        error_ = QStringLiteral("No module is loaded.");
        return 0;
    }
    // Only a stopped instance is rebuilt, and only when quality or mixing rate changed. The
    // position heard is read before buildStream discards the old stream, so playback resumes
    // there.
    if (!instance->playing) {
        // New settings since the output was built: rebuild it where it was.
        const ModRenderSettings now = ModRenderSettings::read();
        if (now.quality != instance->settings.quality ||
            now.mixingRate != instance->settings.mixingRate) {
            const std::int64_t at = msOf(*instance);
            if (!buildStream(*instance, at))
                return 0;
        }
    }
    // A song played to its end restarts from the beginning.
    if (instance->stream->finished())
        instance->stream->seek(0);
    instance->stream->play();
    instance->playing = true;
    return 1;
}

qint32 ModPlugin::ModPlug_Stop(quint32 handle)
{
    Instance* instance = find(handle);
    if (!instance || !instance->stream)
        return 0;
    instance->stream->pause();
    instance->playing = false;
    return 1;
}

qint32 ModPlugin::ModPlug_IsPlaying(quint32 handle)
{
    Instance* instance = find(handle);
    if (!instance || !instance->stream)
        return 0;
    // The playing flag stays set after the song ends, so finished() decides.
    return instance->playing && !instance->stream->finished() ? 1 : 0;
}

qint32 ModPlugin::ModPlug_GetCurrentPosition(quint32 handle)
{
    return ModPlug_GetMsPosition(handle);
}

qint32 ModPlugin::ModPlug_GetMsPosition(quint32 handle)
{
    Instance* instance = find(handle);
    return instance ? qint32(std::min<std::int64_t>(msOf(*instance), 0x7FFFFFFF)) : 0;
}

qint32 ModPlugin::ModPlug_SetCurrentPosition(quint32 handle, qint32 position)
{
    Instance* instance = find(handle);
    if (!instance || !instance->stream)
        return 0;
    // The position is clamped to 0..lengthMs before it is turned into frames.
    const std::int64_t ms = std::clamp<std::int64_t>(position, 0, instance->lengthMs);
    instance->stream->seek(ms * instance->stream->sourceRate() / 1000);
    return 1;
}

qint32 ModPlugin::ModPlug_Destroy(quint32 handle)
{
    Instance* instance = find(handle);
    if (!instance)
        return 0;
    if (instance->stream) {
        // Each write rewrites the settings file: skip it when nothing changed.
        const auto at = quint32(msOf(*instance));
        // Reading with at + 1 as the default makes a missing value differ from at, so the first
        // Destroy writes it.
        if (ReadRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("LastSongPos"),
                         at + 1) != at)
            WriteRegDword(RegRoot::CurrentUser, kModPluginKey, QStringLiteral("LastSongPos"), at);
    }
    instances_.erase(handle);
    return 1;
}

qint32 ModPlugin::ModPlug_GetInfos(QString& text, qint32 size)
{
    // A size of 1 or less gives an empty text; size 10 gives at most 9 characters.
    text = lastMessage_.left(std::max(0, size - 1));
    return qint32(text.size());
}

} // namespace sonolux
