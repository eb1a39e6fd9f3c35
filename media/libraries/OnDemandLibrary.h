#pragma once

#include <atomic>
#include <mutex>

namespace sonolux {

// A shared library opened with dlopen the first time one of its functions
// is needed, for the outside libraries whose load at start-up cost more than
// the program's own start (each brings a large tree of libraries of its own).
// The forwarders below stand in for the library's functions: the program
// calls the library's API as usual and links the forwarders instead of the
// library.
class OnDemandLibrary
{
public:
    // `sonames` are opened in order (a library first, then the ones whose
    // functions are forwarded too); `what` names the feature for the one
    // message given when they cannot be opened.
    OnDemandLibrary(const char* const* sonames, int count, const char* what);

    // The function `name` of the first library that has it, or null when
    // the libraries are missing. Opens them on the first call.
    void* symbol(const char* name);
    bool loaded() const { return loaded_.load(std::memory_order_acquire); }

private:
    void open();

    const char* const* sonames_;
    int count_;
    const char* what_;
    std::once_flag once_;
    void* handles_[4] = {};
    std::atomic<bool> loaded_{false};
};

} // namespace sonolux

// A forwarder for `name`, a function of the library `library` returns (an
// expression naming an OnDemandLibrary); `fallback` is its answer when the
// library is missing. Each forwarder looks its target up once.
#define SONOLUX_FORWARD(library, ret, name, params, args, fallback)                                \
    ret name params                                                                                \
    {                                                                                              \
        using Target = ret(*) params;                                                              \
        static const Target target = reinterpret_cast<Target>((library).symbol(#name));            \
        if (!target)                                                                               \
            return fallback;                                                                       \
        return target args;                                                                        \
    }
#define SONOLUX_FORWARD_VOID(library, name, params, args)                                          \
    void name params                                                                               \
    {                                                                                              \
        using Target = void(*) params;                                                             \
        static const Target target = reinterpret_cast<Target>((library).symbol(#name));            \
        if (target)                                                                                \
            target args;                                                                           \
    }
