/*
 * Fills a combo box with the browsable volumes and returns their roots. Each volume gets an icon
 * chosen by its kind, its label as text and its root as item data, so the returned list and the
 * combo's indices line up.
 */
#include "browser/widgets/VolumeList.h"

#include "browser/MountedVolumes.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QStyle>

namespace sonolux {
namespace {

// Home uses the theme's "user-home" icon, with the style's home-folder icon as fallback. Audio CDs
// and other discs share the CD icon. Fixed, and any kind not listed here, falls through to the
// hard-disk icon.
QIcon volumeIcon(BrowsableVolume::Kind kind)
{
    QStyle* style = QApplication::style();
    switch (kind) {
    case BrowsableVolume::Kind::Home:
        return QIcon::fromTheme(QStringLiteral("user-home"),
                                style->standardIcon(QStyle::SP_DirHomeIcon));
    case BrowsableVolume::Kind::AudioCd:
    case BrowsableVolume::Kind::Disc:
        return style->standardIcon(QStyle::SP_DriveCDIcon);
    case BrowsableVolume::Kind::Removable:
        return style->standardIcon(QStyle::SP_DriveFDIcon);
    case BrowsableVolume::Kind::Fixed:
        break;
    }
    return style->standardIcon(QStyle::SP_DriveHDIcon);
}

} // namespace

QStringList FillVolumeList(QComboBox* list)
{
    // Clearing first makes a repeated call rebuild the list rather than append to it.
    list->clear();
    QStringList roots;
    for (const BrowsableVolume& volume : BrowsableVolumes()) {
        list->addItem(volumeIcon(volume.kind), volume.label, volume.root);
        roots.append(volume.root);
    }
    return roots;
}

} // namespace sonolux
