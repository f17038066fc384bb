// The host's wall clock, as the product reads it through the C library's `time`, set by a test.
#pragma once

#include <ctime>

namespace Tests {

// While not 0, the time that every call of `time` answers; at 0 the host's own.
// A test program that names this takes the host-clock source in, and with it its `time`.
extern std::time_t hostTime;

}  // namespace Tests
