/*
 * Reports the failed condition on stderr, then aborts, so control never returns to the caller.
 */
#include "kesl/assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace kesl {

void assertionFailed(const char* function, const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: %s: assertion failed: %s\n", file, line, function, condition);
  std::abort();
}

}  // namespace kesl
