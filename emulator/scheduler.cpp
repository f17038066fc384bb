#include "emulator/scheduler.hpp"

#include <algorithm>

#include "kesl/assert.hpp"

namespace Emulator {

void Scheduler::reset() {
  _host = swick::active();
  _count = 0;
}

void Scheduler::append(Thread& thread) {
  if (std::count(_threads, _threads + _count, &thread)) return;
  KESL_ASSERT(_count < std::size(_threads));
  // Units whose cycles coincide then take their turns in the order of the list.
  thread._clock += _count;
  _threads[_count++] = &thread;
}

bool Scheduler::remove(Thread& thread) {
  Thread** end = _threads + _count;
  if (std::remove(_threads, end, &thread) == end) return false;
  _count--;
  if (_resume == thread.handle()) _resume = _primary;
  return true;
}

void Scheduler::setPrimary(Thread& thread) { _primary = _resume = thread.handle(); }

void Scheduler::synchronize(Thread& thread) {
  if (thread._parked) return;
  bool primary = thread.handle() == _primary;
  if (!primary) _resume = thread.handle();
  while (enter(primary ? Mode::SyncPrimary : Mode::SyncOther) != Event::Synchronized) continue;
  _resume = _primary;
}

void Scheduler::exit(Event event) {
  normaliseClocks();
  _event = event;
  _resume = swick::active();
  swick::switchTo(_host);
}

void Scheduler::exitAtSafePoint(Event event) {
  Thread& thread = active();
  thread._parked = true;
  normaliseClocks();
  _event = event;
  // A thread that is being brought to its safe point alone goes on to reach it, and reports it there.
  _resume = _mode == Mode::SyncOther ? thread.handle() : _primary;
  swick::switchTo(_host);
  thread._parked = false;
}

Thread& Scheduler::active() const {
  return **std::find_if(_threads, _threads + _count, [](Thread* listed) { return listed->active(); });
}

void Scheduler::park() {
  Thread& thread = active();
  thread._parked = true;
  exit(Event::Synchronized);
  thread._parked = false;
}

// Only the differences between clocks matter; moving the earliest to 0 keeps them from overflowing.
void Scheduler::normaliseClocks() {
  uint128 minimum = ~uint128(0);
  for (Thread* thread : threads()) minimum = std::min(minimum, thread->_clock);
  for (Thread* thread : threads()) thread->_clock -= minimum;
}

}  // namespace Emulator
