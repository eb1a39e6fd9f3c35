#pragma once

#include <QStringList>

class QComboBox;

namespace sonolux {

// Fills a volume list (Drive1) with the browsable volumes, each with its
// icon, its label and its root as the item's data; returns the roots in the
// list's order.
QStringList FillVolumeList(QComboBox* list);

} // namespace sonolux
