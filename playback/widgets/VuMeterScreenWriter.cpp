/*
 * Writes rectangles of the meter's RGB32 picture straight into an X window with PutImage requests
 * over Qt's own XCB connection. create() checks once that the window fits: device pixel ratio 1, a
 * server image byte order equal to the host's, depth 24 stored in 32-bit pixels, and a TrueColor
 * visual with masks 0xff0000, 0xff00 and 0xff. Only then does it make a graphics context. put()
 * checks the window and scale again before each write. Without XCB, create() answers null and
 * put() answers false.
 */
#include "playback/widgets/VuMeterScreenWriter.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#if SONOLUX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace sonolux {

#if SONOLUX_HAVE_XCB

// Holds Qt's connection, which is not closed here, the target window, the context this writer
// frees, the window's depth and the largest request in bytes.
struct VuMeterScreenWriter::Connection
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    quint8 depth = 0;
    std::size_t largestRequest = 0; // bytes
};

namespace {

// The visual `id` keeps its red, green and blue in the bytes a pixel of
// QImage::Format_RGB32 has them in.
bool IsRgb32Visual(const xcb_setup_t* setup, xcb_visualid_t id, quint8 depth)
{
    // A visual id found only under another depth, or not found at all, answers false.
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d)) {
            if (d.data->depth != depth)
                continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == id)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                           v.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

bool Has32BitPixels(const xcb_setup_t* setup, quint8 depth)
{
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        // The first pixmap format listed for the depth decides.
        if (f.data->depth == depth)
            return f.data->bits_per_pixel == 32;
    }
    return false;
}

// The window the meter's pixels land in: its own once it has one (a widget
// beside one whose native handle was asked for gets one too), else the
// nearest ancestor's. Drawing into any other would go under the window that
// covers the meter.
QWidget* NativeHost(QWidget* meter)
{
    return meter->internalWinId() ? meter : meter->nativeParentWidget();
}

} // namespace

std::unique_ptr<VuMeterScreenWriter> VuMeterScreenWriter::create(QWidget* meter)
{
    // At another pixel ratio the picture's pixels would not map one to one onto the window's.
    if (!meter || meter->devicePixelRatioF() != 1.0)
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    QWidget* host = NativeHost(meter);
    const WId id = host ? host->internalWinId() : 0;
    if (!c || id == 0)
        return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    // Z-pixmap bytes are sent as the host's memory holds them, so the server must read them in the
    // same byte order.
    if (setup->image_byte_order !=
        (hostLsbFirst ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return nullptr;
    const auto window = xcb_window_t(id);
    // A failed request gives a null reply, which fails the check below; both replies are malloc'd,
    // hence std::free.
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const quint8 depth = geometry ? geometry->depth : 0;
    const bool fits = geometry && attributes && depth == 24 && Has32BitPixels(setup, depth) &&
                      IsRgb32Visual(setup, attributes->visual, depth);
    std::free(geometry);
    std::free(attributes);
    if (!fits)
        return nullptr;
    auto x = std::make_unique<Connection>();
    x->connection = c;
    x->window = window;
    x->depth = depth;
    // The server gives the limit in 4-byte units: 65535 units make 262140 bytes.
    x->largestRequest = std::size_t(xcb_get_maximum_request_length(c)) * 4;
    x->gc = xcb_generate_id(c);
    xcb_create_gc(c, x->gc, window, 0, nullptr);
    return std::unique_ptr<VuMeterScreenWriter>(new VuMeterScreenWriter(meter, std::move(x)));
}

VuMeterScreenWriter::VuMeterScreenWriter(QWidget* meter, std::unique_ptr<Connection> connection)
    : meter_(meter), x_(std::move(connection))
{}

VuMeterScreenWriter::~VuMeterScreenWriter()
{
    xcb_free_gc(x_->connection, x_->gc);
    xcb_flush(x_->connection);
}

bool VuMeterScreenWriter::put(const QImage& picture, const QRegion& region)
{
    QWidget* host = NativeHost(meter_);
    // A recreated or reparented host window, a changed scale or a picture in another format sends
    // the caller back to repainting through Qt.
    if (!host || host->internalWinId() != WId(x_->window) || meter_->devicePixelRatioF() != 1.0 ||
        picture.format() != QImage::Format_RGB32)
        return false;
    const QPoint at = meter_->mapTo(host, QPoint(0, 0));
    // Clipping to visibleRegion keeps pixels off widgets that cover the meter; clipping to the
    // picture's rectangle keeps the reads in bounds.
    const QRegion shown = region & meter_->visibleRegion() & picture.rect();
    for (const QRect& r : shown) {
        const std::size_t pixels = std::size_t(r.width()) * std::size_t(r.height());
        // The request's header is 24 bytes.
        if (pixels * 4 + 24 > x_->largestRequest)
            return false;
        // rows_ keeps its capacity between calls, so steady frames allocate nothing new.
        rows_.resize(pixels);
        for (int y = 0; y < r.height(); ++y) {
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(picture.constScanLine(r.y() + y));
            // Only the rectangle's columns are copied, so the buffer has no stride padding between
            // rows.
            std::memcpy(rows_.data() + std::size_t(y) * std::size_t(r.width()), line + r.x(),
                        std::size_t(r.width()) * 4);
        }
        xcb_put_image(x_->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, x_->window, x_->gc,
                      quint16(r.width()), quint16(r.height()), qint16(at.x() + r.x()),
                      qint16(at.y() + r.y()), 0, x_->depth, quint32(pixels * 4),
                      reinterpret_cast<const quint8*>(rows_.data()));
    }
    xcb_flush(x_->connection);
    return true;
}

#else

struct VuMeterScreenWriter::Connection
{
};

std::unique_ptr<VuMeterScreenWriter> VuMeterScreenWriter::create(QWidget*)
{
    return nullptr;
}

VuMeterScreenWriter::VuMeterScreenWriter(QWidget* meter, std::unique_ptr<Connection> connection)
    : meter_(meter), x_(std::move(connection))
{}

VuMeterScreenWriter::~VuMeterScreenWriter() = default;

bool VuMeterScreenWriter::put(const QImage&, const QRegion&)
{
    return false;
}

#endif

} // namespace sonolux
