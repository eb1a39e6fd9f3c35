// MCI command strings: programs and scripts send them, and file names
// with any characters end up inside them.

#include "fuzz/FuzzSupport.h"
#include "media/mci/MciCommand.h"

using namespace sonolux;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MciCommand command;
    const long error = ParseMciCommand(QString::fromUtf8(fuzz::BytesOf(data, size)), &command);
    if (error == 0 && command.putRect) {
        // A rectangle the device can draw: no size computed past int.
        const QRect& r = *command.putRect;
        if (r.width() < 0 || r.height() < 0)
            std::abort();
    }
    return 0;
}
