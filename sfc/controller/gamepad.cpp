#include "sfc/controller/gamepad.hpp"

namespace SuperFamicom {

namespace {

// B Y Select Start, Up Down Left Right, A X L R, and four zeros that identify a pad.
uint16 scanButtons(auto pressed) {
  using enum Gamepad::Input;
  uint report = 0;
  for (uint input : {B, Y, Select, Start, Up, Down, Left, Right, A, X, L, R})
    report = report << 1 | pressed(input);
  report <<= 4;
  // The cross rocks on a pivot: it cannot close opposite contacts.
  for (uint axis : {0x0c00, 0x0300}) {
    if ((report & axis) == axis) report &= ~axis;
  }
  return report;
}

// A shift register fills with ones.
bool shiftOut(uint16& report) {
  bool level = bit(report, 15);
  report = report << 1 | 1;
  return level;
}

}  // namespace

uint2 Gamepad::data() { return latched ? poll(ID::Device::Gamepad, B) != 0 : shiftOut(report); }

void Gamepad::latch(bool level) {
  if (!relatch(level) || latched) return;
  report = scanButtons([&](uint input) { return poll(ID::Device::Gamepad, input) != 0; });
}

uint2 SuperMultitap::data() {
  if (latched) return 2;  // how a game detects the adapter
  uint first = iobit() ? 0 : 2;
  return shiftOut(pads[first]) | shiftOut(pads[first + 1]) << 1;
}

void SuperMultitap::latch(bool level) {
  if (!relatch(level) || latched) return;
  for (uint pad = 0; pad < pads.size(); pad++) {
    pads[pad] = scanButtons(
        [&](uint input) { return poll(ID::Device::SuperMultitap, pad * Gamepad::Inputs + input) != 0; });
  }
}

}  // namespace SuperFamicom
