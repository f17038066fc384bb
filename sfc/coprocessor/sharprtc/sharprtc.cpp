/*
 * Runs the clock's thread, one tickSecond() per step, and the digit protocol of its two ports.
 * Writing E announces a command, and the nibble after it picks one: 0 opens the clock for twelve
 * digits, 4 clears it. Writing D returns to reading from the opening mark. The state and index are
 * shared by both ports, so a write changes what the next read gives.
 */
#include "sfc/coprocessor/sharprtc/sharprtc.hpp"

#include <algorithm>

#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

SharpRTC sharprtc;

void SharpRTC::Enter() {
  loop([] { sharprtc.main(); });
}

void SharpRTC::main() {
  tickSecond();
  step(1);
  endStep(cpu);
}

// The calendar counters are left as they are, so the time survives a power cycle.
void SharpRTC::power() {
  create(Enter, 1);
  state = State::Read;
  index = -1;
}

// The digits come round and round, with a mark before and after them.
uint8 SharpRTC::read(uint24 address, uint8 data) {
  constexpr uint8 Mark = 0xf;
  if (address & 1) return data;
  if (state != State::Read) return 0;
  if (index < 0 || index >= Digits) {
    // Index 13 gives the closing mark and goes to -1, which gives the opening one. A full round is
    // fifteen reads, with two marks in a row between rounds.
    index = index < 0 ? 0 : -1;
    return Mark;
  }
  return rtcRead(index++);
}

void SharpRTC::write(uint24 address, uint8 data) {
  if (!(address & 1)) return;
  uint4 nibble = data;
  if (nibble == 0xf) return;
  if (nibble == 0xe) {
    state = State::Command;
  } else if (nibble == 0xd) {
    state = State::Read;
    index = -1;
  } else if (state == State::Command) {
    command(nibble);
  } else if (state == State::Write && index >= 0 && index < WeekdayDigit) {
    rtcWrite(index++, nibble);
    // The weekday is never taken from the port. At index 12 the date is complete, and further
    // digits are ignored until another command.
    if (index == WeekdayDigit) weekday = calculateWeekday(FirstYear + year, month, day);
  }
}

void SharpRTC::command(uint4 data) {
  constexpr uint Set = 0, Clear = 4;
  // Nibbles other than 0 and 4 end here too, and read() then returns 0 until D is written.
  state = State::Ready;
  if (data == Set) {
    state = State::Write;
    index = 0;
  } else if (data == Clear) {
    index = -1;
    initialize();
  }
}

void SharpRTC::initialize() { second = minute = hour = day = month = year = weekday = 0; }

void SharpRTC::load(const ClockImage& image) {
  for (uint digit = 0; digit < ClockImage::Nibbles; digit++) rtcWrite(digit, image.nibble(digit));
  // This has to follow the digits, since it moves the loaded time forward.
  image.catchUp(*this);
}

void SharpRTC::save(ClockImage& image) const {
  for (uint digit = 0; digit < ClockImage::Nibbles; digit++) image.setNibble(digit, rtcRead(digit));
  image.stamp();
}

void SharpRTC::sync() {
  std::tm now = localTime();
  second = now.tm_sec;
  minute = now.tm_min;
  hour = now.tm_hour;
  day = now.tm_mday;
  month = now.tm_mon + 1;
  // tm_year counts from 1900: for 2024 it is 124, and 124 + 1900 - 1000 gives 1024.
  year = now.tm_year + 1900 - FirstYear;
  weekday = now.tm_wday;
}

void SharpRTC::serialize(serializer& s) {
  Thread::serialize(s);
  s(state, index, second, minute, hour, day, month, year, weekday);
  if (!s.loading()) return;
  state = std::min(state, State::Write);
  // Digits itself is a valid index, the place of the closing mark.
  index = std::clamp(index, -1, Digits);
  year = uint12(year);
}

}  // namespace SuperFamicom
