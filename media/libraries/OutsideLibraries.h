#pragma once

#include <QList>
#include <QString>

namespace sonolux {

// One library Sonolux calls, as the About window names it.
struct OutsideLibrary
{
    QString name;
    QString version; // as the running library reports it, or as built against
    QString licence; // the licence of the library as Debian ships it
    QString role;    // what Sonolux uses it for, in English (a product name or two)
};

// Every outside library of the program, in the order a reader meets them:
// the toolkit, the decoders, the synthesiser and its SoundFont, video, CD,
// sound output and compression.
QList<OutsideLibrary> OutsideLibraries();

// The licence of a General MIDI SoundFont known by its file name, or empty.
QString SoundFontLicence(const QString& fileName);

} // namespace sonolux
