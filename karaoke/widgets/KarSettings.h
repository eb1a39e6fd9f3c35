#pragma once

#include <QtGlobal>

class QImage;
class QWidget;

namespace sonolux::karaoke {

// What a karaoke window hands to the display component: where to draw, how
// big, the font height, two flags (always true), four colours as 0x00BBGGRR
// (unsung text, its outline, sung text, its outline) and the display type.
struct KarSettings
{
    QWidget* KarDest = nullptr; // the drawing area
    QImage* KarFond = nullptr;  // the background drawn upon, as wide and 1.3 times as high
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 FontHeight = 0;
    qint32 Flag1 = -1;
    qint32 Flag2 = -1;
    quint32 Colors[4] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
    quint8 DisplayType = 0;
};

} // namespace sonolux::karaoke
