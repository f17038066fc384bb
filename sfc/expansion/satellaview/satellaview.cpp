/*
 * Answers 2188-219F with a small register file for as long as the object lives. Plain registers
 * store and return bytes, while 2192 streams a time packet: each read gives the next of 18 bytes,
 * and a write to 2191 starts it over. Both the position and the time being sent go into saved
 * states.
 */
#include "sfc/expansion/satellaview/satellaview.hpp"

#include <utility>

#include "sfc/memory/bus.hpp"

namespace SuperFamicom {

namespace {

constexpr char Window[] = "00-3f,80-bf:2188-219f";

}  // namespace

Satellaview::Satellaview() { bus.map({&Satellaview::read, this}, {&Satellaview::write, this}, Window); }

Satellaview::~Satellaview() { bus.unmap(Window); }

uint8 Satellaview::read(uint24 address, uint8 data) {
  switch (uint16(address)) {
  case 0x2188:
  case 0x2189:
  case 0x218a:
  case 0x218c:
  case 0x218e:
  case 0x218f:
  case 0x2190:
  case 0x2194:
  case 0x2196:
  case 0x2197:
  case 0x2199: return reg(address);
  case 0x2192: return readTimePacket();
  case 0x2193: return reg(address) & 0xf3;
  default: return data;
  }
}

void Satellaview::write(uint24 address, uint8 data) {
  switch (uint16(address)) {
  case 0x2191: timeStep = 0; [[fallthrough]];
  case 0x2188:
  case 0x2189:
  case 0x218a:
  case 0x218b:
  case 0x218c:
  case 0x218e:
  case 0x2193:
  case 0x2194:
  case 0x2197:
  case 0x2199: reg(address) = data; break;
  case 0x218f:
    // The written byte is ignored. From 10 in 218E and 40 in 218F (hex), 218E becomes 40 - 8 = 38,
    // and only then is 218F halved to 20.
    reg(0x218e) = reg(0x218f) - reg(0x218e) / 2;
    reg(0x218f) /= 2;
    break;
  case 0x2192: reg(0x2190) = 0x80; break;
  }
}

// Of the time, only what the packet sends is held.
void Satellaview::serialize(serializer& s) {
  Expansion::serialize(s);
  s(registers, timeStep, time.tm_sec, time.tm_min, time.tm_hour);
  // A loaded step may be out of range; this brings it back within the packet.
  timeStep %= TimePacketSize;
}

uint8 Satellaview::readTimePacket() {
  switch (std::exchange(timeStep, (timeStep + 1) % TimePacketSize)) {
  case 0: {
    // The clock is read once per packet, so the seconds, minutes and hours of steps 10 to 12
    // belong to one moment.
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &time);
    return 0;
  }
  case 5:
  case 6: return 1;
  case 10: return time.tm_sec;
  case 11: return time.tm_min;
  case 12: return time.tm_hour;
  default: return 0;
  }
}

}  // namespace SuperFamicom
