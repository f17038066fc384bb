#include "sfc/coprocessor/clock-image.hpp"

#include <algorithm>

namespace SuperFamicom {

namespace {

constexpr uint StampOffset = 8;
constexpr uint StampSize = 8;

std::time_t hostTime() { return std::max<std::time_t>(std::time(nullptr), 0); }

}  // namespace

void ClockImage::stamp() { writeLittle(&bytes[StampOffset], StampSize, hostTime()); }

uint64 ClockImage::age() const {
  uint64 now = hostTime();
  return now - std::min(now, readLittle(&bytes[StampOffset], StampSize));
}

std::tm localTime() {
  std::time_t now = hostTime();
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_sec = std::min(local.tm_sec, 59);
  return local;
}

}  // namespace SuperFamicom
