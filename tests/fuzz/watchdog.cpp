/*
 * While a Watchdog object lives, a timer runs on the processor time that the process uses. If it
 * expires before the destructor disarms it, SIGPROF's handler prints a message and aborts, so the
 * trace shows the hanging case.
 */
#include <csignal>
#include <cstdlib>
#include <sys/time.h>
#include <unistd.h>

#include "tests/fuzz/targets.hpp"

namespace Tests::Fuzz {

namespace {

void setTimer(long seconds) {
  // With no interval it fires once, and a zero value disarms it.
  itimerval timer = {.it_interval = {}, .it_value = {seconds, 0}};
  setitimer(ITIMER_PROF, &timer, nullptr);
}

void bark(int) {
  constexpr char Message[] = "The case hangs.\n";
  // write may be called in a signal handler, as stdio may not.
  [[maybe_unused]] auto written = write(STDERR_FILENO, Message, sizeof Message - 1);
  std::abort();
}

}  // namespace

Watchdog::Watchdog(unsigned seconds) {
  std::signal(SIGPROF, bark);
  setTimer(seconds);
}

Watchdog::~Watchdog() { setTimer(0); }

}  // namespace Tests::Fuzz

// So that a hang or a failed assertion shows where it was.
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() { return "handle_abort=1"; }
extern "C" [[gnu::visibility("default")]] const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}
