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

void Scheduler::exit(Event event) { leave(event, swick::active()); }

void Scheduler::exitAtSafePoint(Event event) {
  // A thread that is being brought to its safe point alone goes on to reach it, and reports it there.
  park(event, _mode == Mode::SyncOther ? swick::active() : _primary);
}

Thread& Scheduler::active() const {
  return **std::find_if(_threads, _threads + _count, [](Thread* listed) { return listed->active(); });
}

void Scheduler::park(Event event, swick::Context* resume) {
  Thread& thread = active();
  thread._parked = true;
  leave(event, resume);
  thread._parked = false;
}

void Scheduler::leave(Event event, swick::Context* resume) {
  normaliseClocks();
  _event = event;
  _resume = resume;
  swick::switchTo(_host);
}

// Only the differences between clocks matter; moving the earliest to 0 keeps them from overflowing.
void Scheduler::normaliseClocks() {
  uint128 minimum = ~uint128(0);
  for (Thread* thread : threads()) minimum = std::min(minimum, thread->_clock);
  for (Thread* thread : threads()) thread->_clock -= minimum;
}

}  // namespace Emulator
