// The standard pad, and the Super Multitap that puts four of them on one port.
// A pad loads its buttons into a 16-bit shift register when the latch falls.
#pragma once

#include <array>

#include "sfc/controller/controller.hpp"

namespace SuperFamicom {

struct Gamepad final : Controller {
  enum Input : uint { Up, Down, Left, Right, B, A, Y, X, L, R, Select, Start, Inputs };

  using Controller::Controller;
  uint2 data() override;
  void latch(bool level) override;
  void serialize(serializer& s) override {
    Controller::serialize(s);
    s(report);
  }

private:
  uint16 report = 0;
};

// The port's I/O bit chooses the pair of pads that drives the two data lines.
struct SuperMultitap final : Controller {
  using Controller::Controller;
  uint2 data() override;
  void latch(bool level) override;
  void serialize(serializer& s) override {
    Controller::serialize(s);
    s(pads);
  }

private:
  std::array<uint16, 4> pads{};
};

}  // namespace SuperFamicom
