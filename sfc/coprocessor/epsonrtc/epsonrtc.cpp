#include "sfc/coprocessor/epsonrtc/epsonrtc.hpp"

#include <algorithm>

#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

EpsonRTC epsonrtc;

void EpsonRTC::Enter() {
  loop([] { epsonrtc.main(); });
}

// The divider's outputs are levels that are high for the first part of each second. What they do in one
// clock, later clocks of the same second only repeat, unless the S-CPU has acted in between.
void EpsonRTC::main() {
  clocks++;
  if (clocks < Frequency / 8192) roundSeconds();
  if (clocks < Frequency / 128) duty();
  if (clocks < Frequency / 64) irq(Fraction);
  if (clocks == 0) beginSecond();

  uint span = clocks == 0 ? 1 : std::min(turn(cpu), Frequency - clocks);
  clocks += span - 1;
  if (wait && wait <= span) ready = true;
  wait -= std::min(wait, span);
  step(span);
  endStep(cpu);
}

void EpsonRTC::beginSecond() {
  constexpr uint LongestPeriod = 1440;  // seconds
  seconds++;
  irq(EverySecond);
  if (seconds % 60 == 0) irq(EveryMinute);
  if (seconds % LongestPeriod == 0) {
    irq(Longest);
    seconds = 0;
  }
  tick();
}

// To the nearest minute.
void EpsonRTC::roundSeconds() {
  if (!roundRequest) return;
  roundRequest = 0;
  if (secondHigh >= 3) tickMinute();
  secondLow = 0;
  secondHigh = 0;
}

// As a pulse, the flag falls by itself; otherwise it stays until it is read.
void EpsonRTC::duty() {
  if (irqDuty) irqFlag = 0;
}

void EpsonRTC::irq(Period period) {
  if (!stop && !pause && irqPeriod == period) irqFlag = 1;
}

void EpsonRTC::tick() {
  if (stop || pause) return;
  if (hold) {
    heldTick = true;
    return;
  }
  tickedFlag = 1;
  tickSecond();
}

void EpsonRTC::power() {
  create(Enter, Frequency);
  clocks = 0;
  seconds = 0;
  heldTick = false;
  chipSelect = 0;
  state = State::Mode;
  index = 0;
  wait = 0;
  ready = false;
}

uint8 EpsonRTC::read(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  switch (address & 3) {
  case 0: return chipSelect;
  case 1: return serialRead();
  case 2: return ready << 7;
  default: return data;
  }
}

void EpsonRTC::write(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  switch (address & 3) {
  case 0:
    chipSelect = data;
    if (chipSelect != 1) rtcReset();
    ready = true;
    break;
  case 1: serialWrite(data); break;
  }
}

void EpsonRTC::rtcReset() {
  state = State::Mode;
  index = 0;
  tickedFlag = 0;
  pause = 0;
  test = 0;
}

uint4 EpsonRTC::serialRead() {
  if (chipSelect != 1 || !ready) return 0;
  if (state == State::Write) return lastNibble;
  if (state != State::Read) return 0;
  beginWait();
  return rtcRead(index++);
}

// A transfer is a mode, a register's number, and then data for as long as the chip stays selected.
void EpsonRTC::serialWrite(uint4 data) {
  constexpr uint WriteMode = 0x3, ReadMode = 0xc;
  if (chipSelect != 1 || !ready) return;
  switch (state) {
  case State::Mode:
    if (data != WriteMode && data != ReadMode) return;
    state = State::Seek;
    break;
  case State::Seek:
    state = lastNibble == WriteMode ? State::Write : State::Read;
    index = data;
    break;
  case State::Read: return;
  case State::Write: rtcWrite(index++, data); break;
  }
  lastNibble = data;
  beginWait();
}

void EpsonRTC::beginWait() {
  ready = false;
  wait = BusyClocks;
}

void EpsonRTC::serialize(serializer& s) {
  Thread::serialize(s);
  s(clocks, seconds, chipSelect, state, lastNibble, index, wait, ready, heldTick);
  s(secondLow, secondHigh, powerFlag, minuteLow, minuteHigh, tickedFlag, hourLow, hourHigh, pm);
  s(dayLow, dayHigh, dayExtra, monthLow, monthHigh, monthExtra, yearLow, yearHigh, weekday);
  s(hold, calendar, irqFlag, roundRequest, irqMask, irqDuty, irqPeriod, pause, stop, hour24, test);
  if (!s.loading()) return;
  state = std::min(state, State::Write);
  wait = std::min(wait, BusyClocks);
}

}  // namespace SuperFamicom
