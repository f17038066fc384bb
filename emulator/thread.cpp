#include "emulator/thread.hpp"

#include <algorithm>

namespace Emulator {

namespace {

constexpr uint StackSize = 512 * 1024;

// Chips stay within a frame of each other. The bound leaves room for many frames, yet makes sure that a
// frame ends, and the clocks are normalised, well before a 1 Hz unit's next step could overflow.
constexpr uint128 BriefLead = Thread::Second / 4;

// Every state load plugs the peripherals in anew, and mapping their stacks would be a third of its cost.
struct SpareContexts {
  ~SpareContexts() {
    while (count) swick::destroy(take());
  }

  swick::Context* take() { return count ? contexts[--count] : nullptr; }

  void give(swick::Context* context) {
    if (!context || count == std::size(contexts)) return swick::destroy(context);
    contexts[count++] = context;
  }

  swick::Context* contexts[4] = {};
  uint count = 0;
};

// Outlives the machines' globals.
[[gnu::init_priority(101)]] SpareContexts spares;

}  // namespace

Thread::~Thread() { spares.give(_handle); }

void Thread::create(void (*entry)(), double frequency) {
  // Every state load comes through here for every unit, so a stack is mapped once and kept.
  if (!_handle) _handle = spares.take();
  if (_handle) {
    swick::restart(_handle, begin, this);
  } else {
    _handle = swick::create(StackSize, begin, this);
  }
  _entry = entry;
  _parked = true;
  _clock = 0;
  setFrequency(frequency);
  _createdFrequency = _frequency;
}

void Thread::restart() {
  swick::restart(_handle, begin, this);
  _parked = true;
}

void Thread::setFrequency(double frequency) {
  _frequency = uint128(std::max(1.0, frequency + 0.5));
  _scalar = Second / _frequency;
}

void Thread::serialize(serializer& s, Lead lead) {
  s(_frequency, _scalar, _clock);
  if (s.loading()) makeLoadedTimeSafe(lead);
}

void Thread::begin(void* thread) {
  auto& self = *static_cast<Thread*>(thread);
  self._parked = false;
  self._entry();
}

// Whatever a running machine can save passes through unchanged.
void Thread::makeLoadedTimeSafe(Lead lead) {
  bool plausible = _frequency >= (_createdFrequency + 1) / 2 && _frequency <= _createdFrequency * 2;
  if (!plausible) _frequency = _createdFrequency;
  _scalar = Second / _frequency;

  // A 1 Hz unit is a second or two ahead as a matter of course, and nothing waits for it.
  if (lead == Lead::Unbounded || _createdFrequency == 1) return;
  if (_clock > BriefLead + _scalar) _clock = 0;
}

}  // namespace Emulator
