#pragma once

namespace sonolux {

// A seam: an interface (declared in core/) that one subsystem provides and
// others call without knowing it. The providing subsystem's installer hands
// its object over with a SeamProvision; callers take Seam<I>::provider().
// The program's assembly checks at start-up that every seam has a provider
// (app/MissingSeams), so a null provider only happens in tests that leave a
// seam out on purpose.
template <class Interface> class Seam
{
public:
    static Interface* provider() { return provider_; }
    static void provide(Interface* provider) { provider_ = provider; }
    // Withdraws `provider` unless another has taken its place meanwhile.
    static void withdraw(Interface* provider)
    {
        if (provider_ == provider)
            provider_ = nullptr;
    }

private:
    static inline Interface* provider_ = nullptr;
};

// Provides a seam for as long as it lives: a member of the providing object.
template <class Interface> class SeamProvision
{
public:
    explicit SeamProvision(Interface* provider) : provider_(provider)
    {
        Seam<Interface>::provide(provider);
    }
    ~SeamProvision() { Seam<Interface>::withdraw(provider_); }
    SeamProvision(const SeamProvision&) = delete;
    SeamProvision& operator=(const SeamProvision&) = delete;

private:
    Interface* provider_;
};

} // namespace sonolux
