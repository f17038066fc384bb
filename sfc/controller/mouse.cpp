#include "sfc/controller/mouse.hpp"

#include <algorithm>
#include <cstdlib>

namespace SuperFamicom {

uint2 Mouse::data() {
  // A clock pulse while latched is the command to change speed.
  if (latched) {
    speed = (speed + 1) % 3;
    return 0;
  }
  constexpr uint Signature = 0b0001;
  uint status = buttonRight << 7 | buttonLeft << 6 | speed << 4 | Signature;
  return shift(status << 16 | motionY << 8 | motionX, 32);
}

void Mouse::latch(bool level) {
  if (!relatch(level)) return;
  motionX = motion(X);
  motionY = motion(Y);
  buttonLeft = poll(ID::Device::Mouse, Left);
  buttonRight = poll(ID::Device::Mouse, Right);
}

void Mouse::serialize(serializer& s) {
  Controller::serialize(s);
  s(speed, motionX, motionY, buttonLeft, buttonRight);
  speed %= 3;
}

// The three speeds scale the distance by 1, 1.5 and 2.
uint8 Mouse::motion(Input axis) const {
  int distance = poll(ID::Device::Mouse, axis);
  return (distance < 0) << 7 | std::min(std::abs(distance) * (2 + speed) / 2, 127u);
}

}  // namespace SuperFamicom
