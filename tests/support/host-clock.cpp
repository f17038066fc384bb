#include "tests/support/host-clock.hpp"

#include <chrono>

namespace Tests {

std::time_t hostTime = 0;

}  // namespace Tests

// Stands in for the C library's own, which the program then never reaches.
extern "C" std::time_t time(std::time_t* result) noexcept {
  using Clock = std::chrono::system_clock;
  std::time_t now = Tests::hostTime ? Tests::hostTime : Clock::to_time_t(Clock::now());
  if (result) *result = now;
  return now;
}
