// The switchboard of one emulated machine. The host enters it, the threads hand control to one another,
// and one of them exits when a frame is finished or it has reached its safe point: the top of its loop,
// where its whole state is in its object and can be saved.
// Whoever enters is the host, so one machine can run inside a thread of another.
#pragma once

#include <algorithm>
#include <span>

#include "emulator/thread.hpp"

namespace Emulator {

struct Scheduler {
  enum class Mode : uint {
    Run,          // until a thread exits
    SyncPrimary,  // the whole machine, until the primary thread is at its safe point
    SyncOther,    // one other thread alone, until it is at its safe point
    SyncAll,      // the whole machine as it runs, until every thread is at its safe point at once
    Wander,  // as Run, but the threads also meet now and then, at safe points of the primary chosen at random
  };

  enum class Event : uint { Step, Frame, Synchronized };

  // For the system, from outside the threads.

  void reset();
  void append(Thread& thread);
  bool remove(Thread& thread);
  void setPrimary(Thread& thread);
  std::span<Thread* const> threads() const { return {_threads, _count}; }
  // Every thread waits at its safe point.
  bool met() const;

  Event enter(Mode mode = Mode::Run) {
    _mode = mode;
    _host = swick::active();
    swick::switchTo(_resume);
    return _event;
  }

  // Brings a thread to its safe point; one that is waiting there already is left alone.
  // The machine then continues with the primary thread, just as it does after loading a state.
  void synchronize(Thread& thread);

  // Brings every thread to its safe point without changing what the machine does: each waits at its own as
  // soon as no running thread is behind it, and so could still need it, and leaves it again whenever one
  // does. The run goes on meanwhile, for as long as the threads take to meet: mostly a few microseconds, but
  // a whole DMA where the S-CPU and a chip that waits for the bus hand each other the turn for every byte. If
  // a frame ends first, the meeting ends there, and the answer is `Frame`.
  Event synchronizeAll();

  // Meetings in the middle of frames besides, from the next entry in mode `Wander` on, after a number of
  // the primary's safe points drawn from the seed.
  void wander(uint64 seed);

  // For the threads.

  Mode mode() const { return _mode; }

  // A thread other than the primary is running alone: waiting for another would never end.
  bool synchronizing() const { return _mode == Mode::SyncOther; }

  // The running thread, primary or not, is the one being asked to reach its safe point.
  bool safePointWanted() const {
    if (_mode == Mode::Run) [[likely]]
      return false;
    if (_mode == Mode::SyncAll) return mayWait();
    if (_mode == Mode::Wander) return false;
    return synchronizing() != (swick::active() == _primary);
  }

  // The running thread may be about to wait at its safe point: one that keeps its clock lazily brings it up
  // to date at the top of its loop, so that the others see where it is. While wandering, the primary may
  // begin a meeting here.
  bool safePointNear() {
    if (_mode == Mode::Run) [[likely]]
      return false;
    if (_mode == Mode::Wander) return mayBeginMeeting();
    return _mode == Mode::SyncAll || safePointWanted();
  }

  // The safe point itself, at the top of every thread's loop.
  void synchronize() {
    if (safePointWanted()) [[unlikely]]
      park(Event::Synchronized, swick::active());
  }

  // From a thread that has got ahead of another, to let that one catch up. A unit may do so on behalf of
  // another, from the thread that is running: that one is then not waiting for anything.
  void switchTo(Thread& from, Thread& to) {
    if (_mode == Mode::SyncAll) [[unlikely]]
      return handOver(from, to);
    if (synchronizing()) return;
    if (!from.active()) [[unlikely]]
      return swick::switchTo(to.handle());
    from._awaited = &to;
    swick::switchTo(to.handle());
    // The units may have begun to meet meanwhile.
    if (_mode == Mode::SyncAll) [[unlikely]]
      meet(from, to);
    from._awaited = nullptr;
  }

  // The last act of a step, for a unit that has nothing left of it once the other has caught up. Waiting for
  // the other is then as good as waiting at its safe point, which comes next; while the threads meet, it goes
  // there at once if it may wait.
  void endStep(Thread& from, Thread& to) {
    if (_mode == Mode::SyncAll) [[unlikely]]
      return mayWait() ? void() : handOver(from, to);
    if (synchronizing()) return;
    from._parked = true;
    swick::switchTo(to.handle());
    from._parked = false;
  }

  void exit(Event event);

  // The same from a thread that is at its safe point, having nothing left of its step: it is left waiting
  // there, and the machine goes on with the primary thread, just as it does after loading a state. A state
  // saved now needs nothing more of it.
  void exitAtSafePoint(Event event);

private:
  Thread& active() const;
  bool mayWait() const;
  bool mayBeginMeeting();
  Thread* nextToRun();
  void handOver(Thread& from, Thread& to);
  void meet(const Thread& from, Thread& awaited);
  // The running thread waits at its safe point until it is resumed; `resume` is where the next entry goes on.
  void park(Event event, swick::Context* resume);
  void endMeeting();
  void leave(Event event, swick::Context* resume);
  void normaliseClocks();

  Mode _mode = Mode::Run;
  Event _event = Event::Step;
  swick::Context* _host = nullptr;
  swick::Context* _resume = nullptr;
  swick::Context* _primary = nullptr;

  // While wandering: the mode that a meeting returns to, and the primary's safe points until the next one.
  bool _wandering = false;
  uint64 _draws = 0;
  uint64 _untilMeeting = 0;

  // A fixed list leaves the scheduler without a destructor, so units may still leave it as the program ends.
  // A console with every coprocessor at once has 18 threads.
  Thread* _threads[32] = {};
  uint _count = 0;
};

// A thread of one machine. Each machine declares `struct Thread : ScheduledThread<scheduler> {};`
// (with an alias, the name Thread would mean Emulator::Thread inside a chip).
template <Scheduler& scheduler>
struct ScheduledThread : Thread {
  void create(void (*entry)(), double frequency) {
    Thread::create(entry, frequency);
    scheduler.append(*this);
  }

  // The whole life of a unit that has nothing to settle before its safe point.
  [[noreturn]] static void loop(auto main) {
    while (true) {
      scheduler.synchronize();
      main();
    }
  }

  // The same for a unit that keeps its time lazily: it brings its clock up to date wherever it may be about
  // to wait, so that the others see where it is, and where it does wait it gives up what a state does not
  // hold, so that the machine goes on from there as one that has loaded the state does. `giveUp` follows a
  // `settle`.
  [[noreturn]] static void loop(auto main, auto settle, auto giveUp) {
    while (true) {
      if (scheduler.safePointNear()) [[unlikely]] {
        settle();
        if (scheduler.safePointWanted()) giveUp();
      }
      scheduler.synchronize();
      main();
    }
  }

  // Lets the other unit catch up unless it is ahead.
  void synchronize(Thread& other) {
    if (clock() >= other.clock()) scheduler.switchTo(*this, other);
  }

  // The same as the last act of a step that has nothing left once the other has caught up.
  void endStep(Thread& other) {
    if (clock() >= other.clock()) scheduler.endStep(*this, other);
  }

  // The length of this unit's turn: after so many cycles, and no sooner, `synchronize(other)` would switch.
  // Nothing else runs meanwhile, so they can be stepped at once. On the way to a safe point, it is one cycle.
  uint turn(const Thread& other) const {
    return scheduler.synchronizing() ? 1 : std::max(1u, cyclesUntil(other.clock()));
  }
};

}  // namespace Emulator
