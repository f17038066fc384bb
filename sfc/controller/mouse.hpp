// The mouse: two buttons and the motion since the last latch, as sign and magnitude, at one of three speeds.
#pragma once

#include "sfc/controller/controller.hpp"

namespace SuperFamicom {

struct Mouse final : Controller {
  enum Input : uint { X, Y, Left, Right };

  using Controller::Controller;
  uint2 data() override;
  void latch(bool level) override;
  void serialize(serializer& s) override;

private:
  uint8 motion(Input axis) const;

  uint speed = 0;
  uint8 motionX = 0;
  uint8 motionY = 0;
  bool buttonLeft = false;
  bool buttonRight = false;
};

}  // namespace SuperFamicom
