#pragma once

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace sonolux {

// Puts pixels of the VU meter's picture straight into its window on the X
// server, past the window's backing store.
//
// A repaint through the backing store costs a round trip to the server
// whenever it overlaps what the server may still be copying from the last
// one (the store shares its memory with the server), and the meter repaints
// the same few bars dozens of times a second: each frame would put the main
// thread to sleep once more for the server's answer. This sends the pixels
// in the request instead (9 KB at most), which never waits.
//
// The backing store then holds an older picture of the meter; the view
// brings it up to date through an ordinary repaint once the bars hold
// still, so that an exposed window shows what the meter shows.
//
// Only on X11, at one device pixel per pixel, on a window of 24 bits in
// 32-bit pixels of the machine's byte order (what a picture of
// QImage::Format_RGB32 already is): create() answers null elsewhere, and
// the view paints as any widget does.
class VuMeterScreenWriter
{
public:
    static std::unique_ptr<VuMeterScreenWriter> create(QWidget* meter);
    ~VuMeterScreenWriter();
    VuMeterScreenWriter(const VuMeterScreenWriter&) = delete;
    VuMeterScreenWriter& operator=(const VuMeterScreenWriter&) = delete;

    // Puts `region` (the meter's coordinates) of `picture` (the meter's
    // size, Format_RGB32) where the meter is in its own native window, else
    // the nearest one it lies in (a native child covers its top-level
    // window), except what other widgets cover. False when it could not
    // (the window changed): the caller repaints instead.
    bool put(const QImage& picture, const QRegion& region);

private:
    struct Connection;
    VuMeterScreenWriter(QWidget* meter, std::unique_ptr<Connection> connection);

    QWidget* meter_;
    std::unique_ptr<Connection> x_;
    std::vector<std::uint32_t> rows_; // one rectangle's pixels, packed
};

} // namespace sonolux
