/*
 * Stamps the image with the host's time, least significant byte first, and later measures the
 * seconds gone by from that same stamp.
 */
#include "sfc/coprocessor/clock-image.hpp"

#include <algorithm>

#include "emulator/host-clock.hpp"

namespace SuperFamicom {

namespace {

// The sixteen nibbles fill bytes 0-7.
constexpr uint StampOffset = 8;
constexpr uint StampSize = 8;

}  // namespace

void ClockImage::stamp() { writeLittle(&bytes[StampOffset], StampSize, Emulator::hostTime()); }

uint64 ClockImage::age() const { return Emulator::secondsSince(readLittle(&bytes[StampOffset], StampSize)); }

std::tm localTime() {
  std::time_t now = Emulator::hostTime();
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_sec = std::min(local.tm_sec, 59);
  return local;
}

}  // namespace SuperFamicom
