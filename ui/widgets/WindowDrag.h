#pragma once

#include <QObject>
#include <QPoint>

namespace sonolux {

// Moves a window by one of its parts: a press records the pointer's offset
// from the window's top-left corner, moving with the left button held puts
// the corner at the pointer less that offset. Presses the part's children
// leave to it count too.
class WindowDrag : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The corner's place for a pointer position and the offset taken at the press.
    static QPoint topLeftFor(QPoint pointer, QPoint offset) { return pointer - offset; }

    void watch(class QWidget* part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint offset_;
};

} // namespace sonolux
