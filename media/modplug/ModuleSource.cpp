/*
 * Opens a module file, unpacking it first when it is ZIP-packed, as a libopenmpt module set up
 * from the plug-in's quality bits. It serves the module as an AudioSource of interleaved stereo
 * float frames at the stored mixing rate, and seeks and lengths convert between frames and seconds
 * at that rate. libopenmpt exceptions are caught and become a failed load, a render result of -1
 * or a false seek, with their text kept for errorText.
 */
#include "media/modplug/ModuleSource.h"

#include "media/modplug/ModuleArchive.h"

#include <QFile>
#include <QFileInfo>

#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <sstream>

namespace sonolux {

namespace {

// 64 MiB, applied both to the file and to the unpacked module.
constexpr qint64 kMaxModuleBytes = 64 << 20;

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

std::unique_ptr<ModuleSource>
ModuleSource::load(const QString& path, const ModRenderSettings& settings, QString* errorText)
{
    auto fail = [&](const QString& text) {
        if (errorText)
            *errorText = text;
        return nullptr;
    };
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(QStringLiteral("File not found: %1").arg(path));
    if (info.size() == 0)
        return fail(QStringLiteral("The file is empty: %1").arg(path));
    if (info.size() > kMaxModuleBytes)
        return fail(QStringLiteral("The file is too large for a module: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (LooksLikeZip(bytes)) {
        auto inner = UnpackFirstFile(bytes, kMaxModuleBytes);
        if (!inner)
            return fail(QStringLiteral("The packed module cannot be unpacked: %1").arg(path));
        bytes = *inner;
    }

    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<ModuleSource> source(new ModuleSource);
    source->settings_ = settings;
    std::ostringstream log; // libopenmpt's warnings are not for the user
    try {
        source->module_ =
            std::make_unique<openmpt::module>(bytes.constData(), std::size_t(bytes.size()), log);
    } catch (const std::exception&) {
        return fail(QStringLiteral("Not a module this player knows: %1").arg(path));
    }
    auto& m = *source->module_;
    // A song whose order list is empty (or holds only skip and end marks)
    // loads but has nothing to play: say so rather than fail silently later.
    if (m.get_num_orders() <= 0 || !(m.get_duration_seconds() > 0))
        return fail(QStringLiteral("The module has no orders to play: %1").arg(path));
    // A repeat count of 0 plays the song once and then ends.
    m.set_repeat_count(0);
    // After a seek, notes struck before the new position go on sounding.
    m.ctl_set_boolean("seek.sync_samples", true);
    m.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT,
                       (settings.quality & kModSurround) ? 200 : 100);
    // A filter length of 1 picks the nearest sample; 0 leaves libopenmpt's default.
    m.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH,
                       (settings.quality & kModOversamplingOff) ? 1 : 0);
    // 600 millibel is +6 dB.
    m.set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL,
                       (settings.quality & kModLoudness) ? 600 : 0);
    return source;
}

ModuleSource::~ModuleSource() = default;

long ModuleSource::render(float* out, long maxFrames)
{
    std::size_t got = 0;
    try {
        if (settings_.quality & kModStereo) {
            got =
                module_->read_interleaved_stereo(settings_.mixingRate, std::size_t(maxFrames), out);
        } else {
            // Mono into the second half, then spread to both channels.
            float* mono = out + maxFrames;
            got = module_->read(settings_.mixingRate, std::size_t(maxFrames), mono);
            for (std::size_t i = 0; i < got; ++i) {
                out[2 * i] = mono[i];
                out[2 * i + 1] = mono[i];
            }
        }
    } catch (const std::exception& e) {
        error_ = e.what();
        return -1;
    }
    if (!(settings_.quality & kMod16Bits)) {
        for (std::size_t i = 0; i < 2 * got; ++i)
            out[i] = std::round(out[i] * 127.0f) / 127.0f;
    }
    return long(got);
}

bool ModuleSource::seek(std::int64_t frame)
{
    try {
        // Frames become seconds at the mixing rate: frame 66150 at 44100 Hz is 1.5 s.
        module_->set_position_seconds(double(frame) / settings_.mixingRate);
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    return true;
}

std::int64_t ModuleSource::lengthFrames() const
{
    return std::int64_t(std::llround(durationSeconds() * settings_.mixingRate));
}

double ModuleSource::durationSeconds() const
{
    return module_->get_duration_seconds();
}

QString ModuleSource::message() const
{
    // The raw message is preferred; when it is empty, the plain "message" metadata is used.
    const std::string raw = module_->get_metadata("message_raw");
    if (!raw.empty())
        return FromUtf8(raw);
    return FromUtf8(module_->get_metadata("message"));
}

QString ModuleSource::title() const
{
    return FromUtf8(module_->get_metadata("title"));
}

QString ModuleSource::typeName() const
{
    return FromUtf8(module_->get_metadata("type"));
}

} // namespace sonolux
