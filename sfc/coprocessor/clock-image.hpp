// What a real-time clock's battery keeps while the console is off, as it lies in the clock's file: sixteen
// nibbles of the chip's own, then the host's time at which they were saved.
#pragma once

#include <array>
#include <ctime>

#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct ClockImage {
  static constexpr uint Nibbles = 16;

  uint4 nibble(uint index) const { return bytes[index / 2] >> index % 2 * 4; }
  void setNibble(uint index, uint4 data) {
    setBits(bytes[index / 2], index % 2 * 4, index % 2 * 4 + 3, data);
  }

  void stamp();
  // Seconds since the stamp; none if the host's clock has been set back past it.
  uint64 age() const;

  // Counts the time spent switched off. Stamps begin in 1970, so the oldest costs some 20,000 ticks.
  void catchUp(auto& clock) const {
    constexpr uint Minute = 60, Hour = 60 * Minute, Day = 24 * Hour;
    uint64 left = age();
    for (; left >= Day; left -= Day) clock.tickDay();
    for (; left >= Hour; left -= Hour) clock.tickHour();
    for (; left >= Minute; left -= Minute) clock.tickMinute();
    for (; left; left--) clock.tickSecond();
  }

  std::array<uint8, 16> bytes{};
};

// The host's date and time of day, without leap seconds.
std::tm localTime();

}  // namespace SuperFamicom
