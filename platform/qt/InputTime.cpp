#include "InputTime.h"

#include <chrono>
#include <optional>

namespace kalv::qt {

namespace {

std::int64_t current = -1;
// Steady time minus server time, the smallest seen.
std::optional<std::int64_t> serverOffset;
// A lag beyond any hold of the program means the server's clock started again.
constexpr std::int64_t kLongestLagMs = 60000;

}  // namespace

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t CurrentInputArrival() { return current; }

InputArrival::InputArrival(std::int64_t ms) : outer_(current) { current = ms; }

InputArrival::~InputArrival() { current = outer_; }

std::int64_t ArrivalOfServerTime(unsigned long serverMs) {
    const std::int64_t now = SteadyMs();
    if (serverMs == 0) return now;
    const std::int64_t offset = now - static_cast<std::int64_t>(serverMs);
    if (!serverOffset || offset < *serverOffset || offset - *serverOffset > kLongestLagMs) {
        serverOffset = offset;
    }
    return static_cast<std::int64_t>(serverMs) + *serverOffset;
}

}  // namespace kalv::qt
