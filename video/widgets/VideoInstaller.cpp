/*
 * Builds the video window under the main window and returns its engine port.
 */
#include "video/widgets/VideoInstaller.h"

#include "ui/Sono.h"
#include "video/widgets/FrmVideo.h"

namespace sonolux {

VideoWindowPort* InstallVideo(Sono& sono, VideoHost& host)
{
    // Parenting to the main window lets Qt delete the video window with it.
    return new FrmVideo(host, &sono);
}

} // namespace sonolux
