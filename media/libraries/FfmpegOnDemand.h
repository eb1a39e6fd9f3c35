#pragma once

// FFmpeg's format and codec libraries (libavformat, libavcodec) are loaded
// into the process the first time one of their functions is called, not at
// start: with the codecs they bring, about eighty further shared libraries,
// whose loading and relocation (and one library's start-up timing loop) took
// longer than building the main window. The program calls FFmpeg's API as
// usual; this part of it provides those functions and forwards each call.
// libavutil and libswresample, small and needed by the output stage, are
// linked as usual.
//
// A function of those two libraries not yet forwarded shows as an undefined
// reference when linking: add a line to FfmpegOnDemand.cpp.
//
// Where the libraries cannot be loaded, opening an input fails (the file is
// refused as one FFmpeg cannot read) and the versions read 0.

namespace sonolux {

// True once libavformat and libavcodec are in the process.
bool FfmpegLoaded();

} // namespace sonolux
