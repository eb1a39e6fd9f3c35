/*
 * Opens every listed library or none, once, on the first symbol request, and resolves names across
 * them in list order.
 */
#include "media/libraries/OnDemandLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace sonolux {

// Only four handle slots exist, so count is capped at 4.
OnDemandLibrary::OnDemandLibrary(const char* const* sonames, int count, const char* what)
    : sonames_(sonames), count_(count < 4 ? count : 4), what_(what)
{}

void OnDemandLibrary::open()
{
    for (int i = 0; i < count_; ++i) {
        // RTLD_NOW resolves everything at open time, so a broken library fails here rather than at
        // a later call.
        handles_[i] = dlopen(sonames_[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles_[i]) {
            std::fprintf(stderr, "Sonolux: %s not available: %s\n", what_, dlerror());
            // Closes the libraries already opened so that a partial set is never kept; loaded_
            // stays false.
            for (int j = 0; j < i; ++j)
                dlclose(handles_[j]);
            for (void*& h : handles_)
                h = nullptr;
            return;
        }
    }
    loaded_.store(true, std::memory_order_release);
}

void* OnDemandLibrary::symbol(const char* name)
{
    // With call_once, one caller opens the libraries and concurrent callers wait; a failed open is
    // not retried.
    std::call_once(once_, [this] { open(); });
    if (!loaded())
        return nullptr;
    for (int i = 0; i < count_; ++i)
        if (void* found = dlsym(handles_[i], name))
            return found;
    return nullptr;
}

} // namespace sonolux
