#pragma once

#include <functional>

namespace sonolux::test {

// Polls `condition` until it holds, handling this thread's events in
// between (queued signals, timers, device notifications). The deadline is
// generous on purpose: tests run on loaded machines, where a step that
// takes milliseconds alone may take seconds; only a hang should reach it.
// True when the condition came true.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000);

// Handles events for `ms` and tells whether `read` gave the same value all
// along. For checks that something holds still (a paused position): waiting
// longer can only reveal more motion, so a slow machine cannot make such a
// check fail where the code is right. Never use it to let something settle
// before sampling; wait for the condition instead.
bool HoldsStill(const std::function<long long()>& read, int ms = 200);

} // namespace sonolux::test
