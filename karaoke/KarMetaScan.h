#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace sonolux::karaoke {

// The n-th field (1-based) of `text` cut at `separator`; the last field runs
// to the end of the text; empty when the text has fewer than n fields.
QByteArray NthField(const QByteArray& text, const QByteArray& separator, int n);

// The length of a meta event at `pos` (a variable-length number of at most
// four bytes) and where its data starts; false when the number runs past `end`.
bool ReadMetaLength(const QByteArray& bytes, qsizetype pos, qsizetype end, quint32* length,
                    qsizetype* dataStart);

// Reads `raw` as a run of meta events of one type without any MIDI
// structure: every stretch after the bytes FF `type` up to the next such pair
// is one event (a length, then the text), passed to InterpretKarText. The scan
// stops at the first empty stretch. The text never reaches past its stretch.
// `yield` runs after each event so a caller can keep its window responsive.
void ScanMetaEvents(const QByteArray& raw, quint8 type, QString& box,
                    const std::function<void()>& yield = {});

} // namespace sonolux::karaoke
