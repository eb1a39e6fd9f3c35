// The resources library carries compiled-in files only; this unit gives the
// static library a body of its own.
namespace sonolux {
int resourcesLibraryAnchor = 0;
} // namespace sonolux
