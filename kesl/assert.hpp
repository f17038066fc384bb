// The fatal assertion. It guards against faults in the program, never against bad input, and stays on in
// release builds: stopping is better than running on and writing damaged saves.
#pragma once

namespace kesl {

[[noreturn]] void assertionFailed(const char* function, const char* file, int line, const char* condition);

}  // namespace kesl

#define KESL_ASSERT(condition) \
  ((condition) ? void() : ::kesl::assertionFailed(__func__, __FILE__, __LINE__, #condition))
