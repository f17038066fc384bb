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

bool Scheduler::met() const {
  return std::all_of(_threads, _threads + _count, [](Thread* thread) { return thread->_parked; });
}

Scheduler::Event Scheduler::synchronizeAll() {
  if (met()) return Event::Synchronized;
  return enter(Mode::SyncAll);
}

void Scheduler::wander(uint64 seed) {
  _draws = seed;
  _untilMeeting = 1;
}

void Scheduler::exit(Event event) { leave(event, swick::active()); }

void Scheduler::exitAtSafePoint(Event event) {
  // A thread that is being brought to its safe point alone goes on to reach it, and reports it there.
  park(event, _mode == Mode::SyncOther ? swick::active() : _primary);
}

Thread& Scheduler::active() const {
  return **std::find_if(_threads, _threads + _count, [](Thread* listed) { return listed->active(); });
}

// A thread may wait once no running thread that has handed it the turn is still ahead of it.
bool Scheduler::mayWait() const {
  Thread& running = active();
  return std::none_of(_threads, _threads + _count, [&](Thread* thread) {
    return !thread->_parked && thread->_awaited == &running && thread->_clock > running._clock;
  });
}

// The draws come from a fixed sequence, so that a run that wanders is the same each time.
bool Scheduler::mayBeginMeeting() {
  if (swick::active() != _primary || --_untilMeeting) return true;
  _draws = _draws * 6364136223846793005ull + 1442695040888963407ull;
  _untilMeeting = 1 + (_draws >> 33) % 4096;
  _wandering = true;
  _mode = Mode::SyncAll;
  return true;
}

// While all meet, the earliest of the running threads whose partner has caught up takes the turn, just as
// when the partner hands it back. If every one still waits for another, the waiting leads to one that is
// parked behind, which must go on.
Thread* Scheduler::nextToRun() {
  Thread* next = nullptr;
  for (Thread* thread : threads()) {
    bool ready = !thread->_awaited || thread->_awaited->_clock >= thread->_clock;
    if (!thread->_parked && ready && (!next || thread->_clock < next->_clock)) next = thread;
  }
  if (next) return next;
  for (Thread* thread : threads()) {
    if (thread->_parked) continue;
    for (uint link = 0; link < _count && thread && !thread->_parked; link++) thread = thread->_awaited;
    if (thread && thread->_parked) return thread;
  }
  return nullptr;
}

// While all meet, a thread that hands the turn to another waits until that one has caught up, whatever runs
// meanwhile. The other takes the turn at once, as it would without the meeting, even where it waits at its
// safe point: at equal clocks, it acts first.
void Scheduler::handOver(Thread& from, Thread& to) {
  if (!from.active()) return swick::switchTo(to.handle());
  from._awaited = &to;
  swick::switchTo(to.handle());
  meet(from, to);
  from._awaited = nullptr;
}

// Any other thread may hand the turn back before the one that it waits for has caught up, so it goes on only
// once that one has.
void Scheduler::meet(const Thread& from, Thread& awaited) {
  while (_mode == Mode::SyncAll && awaited._clock < from._clock) {
    Thread* next = nextToRun();
    swick::switchTo(next ? next->handle() : awaited.handle());
  }
}

// A frame that ends while the threads meet ends the meeting, met or not, so that none is lost: those that
// have not arrived go on from where they are, just as they would have.
void Scheduler::park(Event event, swick::Context* resume) {
  Thread& thread = active();
  thread._parked = true;
  if (_mode != Mode::SyncAll) {
    leave(event, resume);
  } else if (event == Event::Frame) {
    _wandering = false;
    leave(event, _primary);
  } else {
    Thread* next = nextToRun();
    next ? swick::switchTo(next->handle()) : endMeeting();
  }
  thread._parked = false;
}

// Every thread is at its safe point. A meeting in the middle of a frame goes on with the run.
void Scheduler::endMeeting() {
  if (!_wandering) return leave(Event::Synchronized, _primary);
  _wandering = false;
  _mode = Mode::Wander;
  swick::switchTo(_primary);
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
