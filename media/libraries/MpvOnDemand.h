#pragma once

// libmpv is loaded into the process the first time one of its functions is
// called, not when the program starts: it brings about two hundred shared
// libraries with it, and mapping and relocating them took longer than
// everything else before the main window could show. The program calls the
// library's own functions (mpv/client.h, mpv/render.h) as usual; this part
// of it provides them and forwards each call to the library once loaded.
// Where the library cannot be loaded, mpv_create() returns null, the
// version is 0 and every other call fails as on a handle that never was.

namespace sonolux {

// True once libmpv is in the process.
bool MpvLoaded();

} // namespace sonolux
