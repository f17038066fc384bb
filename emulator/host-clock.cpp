/*
 * Reads the host's clock in seconds, clamped so that a failed call's -1 becomes 0, not a huge
 * unsigned number.
 */
#include "emulator/host-clock.hpp"

#include <algorithm>
#include <ctime>

namespace Emulator {

uint64 hostTime() { return std::max<std::time_t>(std::time(nullptr), 0); }

uint64 secondsSince(uint64 then) {
  uint64 now = hostTime();
  return now - std::min(now, then);
}

}  // namespace Emulator
