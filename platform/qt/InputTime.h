// When the input being handled arrived. Input that comes while the program holds (a hit's
// sound, a wait) waits in its queue and is handled afterwards; the board's quiet time counts
// from its arrival, so a dart thrown during a hold is not taken for chatter, nor chatter for a
// dart.
#pragma once

#include <cstdint>

namespace kalv::qt {

// Milliseconds of the steady clock, as the Qt host's nowMs.
std::int64_t SteadyMs();

// The arrival of the input being handled, or -1 while no input is handled.
std::int64_t CurrentInputArrival();

// Marks the input handled while it lives as arrived at `ms`.
class InputArrival {
public:
    explicit InputArrival(std::int64_t ms);
    ~InputArrival();
    InputArrival(const InputArrival&) = delete;
    InputArrival& operator=(const InputArrival&) = delete;

private:
    std::int64_t outer_;
};

// The arrival of a window-system event stamped `serverMs` by its display server, on the steady
// clock. The server's clock is tied to ours by the smallest lag seen so far, as an event handled
// at once shows it; 0 (no stamp) and stamps that make no sense give the present.
std::int64_t ArrivalOfServerTime(unsigned long serverMs);

}  // namespace kalv::qt
