#pragma once

namespace sonolux {

class Sono;
class VideoHost;
class VideoWindowPort;

// Builds the video window over playback's host, owned by the main window.
// Returns the port the playback engine drives it through.
VideoWindowPort* InstallVideo(Sono& sono, VideoHost& host);

} // namespace sonolux
