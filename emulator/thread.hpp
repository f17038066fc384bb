// A timed unit: an endless loop on a context of its own, and a clock in a time base common to all units,
// so that chips of any frequency compare their progress directly.
// Chips derive from it through `ScheduledThread`, which ties it to their machine's scheduler.
#pragma once

#include "emulator/emulator.hpp"
#include "swick/swick.hpp"

namespace Emulator {

struct Thread {
  // One emulated second in clock units. A clock holds two of them.
  static constexpr uint128 Second = ~uint128(0) >> 1;

  // How far ahead of the rest of the machine a unit may be in a save state.
  enum class Lead {
    Brief,
    // One step of `main` can last seconds. Only for a unit that no other depends on to make progress.
    Unbounded,
  };

  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  virtual ~Thread();

  swick::Context* handle() const { return _handle; }
  bool active() const { return swick::active() == _handle; }
  uint128 frequency() const { return _frequency; }
  uint128 scalar() const { return _scalar; }
  uint128 clock() const { return _clock; }

  // Starts the unit afresh: at clock 0, at the top of `entry`. Not to be called from the unit's own thread.
  void create(void (*entry)(), double frequency);

  // The same, but the rate and the clock are kept.
  void restart();

  // Changes the rate and keeps the clock. A save state may hold from half to twice the rate of `create`.
  void setFrequency(double frequency);

  void step(uint cycles) { _clock += _scalar * cycles; }
  // Takes back cycles that were stepped ahead of time.
  void unstep(uint cycles) { _clock -= _scalar * cycles; }

  // The fewest cycles that bring the clock to a time, or past it.
  uint cyclesUntil(uint128 time) const { return _clock < time ? (time - _clock - 1) / _scalar + 1 : 0; }

  // Loading expects a newly created thread, and replaces a rate or a clock that could stop time.
  void serialize(serializer& s, Lead lead = Lead::Brief);

private:
  friend struct Scheduler;

  static void begin(void* thread);
  void makeLoadedTimeSafe(Lead lead);

  uint128 _clock = 0;
  uint128 _scalar = 0;
  swick::Context* _handle = nullptr;

  uint128 _frequency = 0;
  uint128 _createdFrequency = 1;
  void (*_entry)() = nullptr;

  // Waiting at the top of its loop: not started yet, or not resumed since it was brought there.
  bool _parked = true;
  // Waiting to be caught up with by another thread, which it has handed the turn.
  Thread* _awaited = nullptr;
};

}  // namespace Emulator
