/*
 * Plugs devices into the second controller port and checks the bits that they return through the
 * console's registers. The fixture feeds the emulator from a map of input values, which a test may
 * change between reports. A report is a pulse on the latch followed by serial reads, one bit per
 * read, kept as text so that it compares with a literal. For light guns, the fixture also asks the
 * video counters where the beam was latched.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

namespace Device = SuperFamicom::ID::Device;

struct Controllers : testing::Test {
  // Calling it again boots afresh with another device. The callback looks the map up at each poll,
  // so changes to inputs count without plugging again, and an input that is not in the map reads
  // as zero.
  void plug(uint device, std::map<uint, int16> state = {}) {
    inputs = state;
    machine.input = [this, device](uint port, uint polled, uint input) {
      return port == 1 && polled == device ? inputs[input] : 0;
    };
    machine.bootIdle();
    machine.interface.connect(1, device);
  }

  // Both bytes go to the same address: the 1 raises the latch and the 0 drops it, after which
  // reads shift.
  void latch() { machine.write(0x4016, Bytes{1, 0}, 0); }

  // One of port 2's data lines, as text.
  std::string shift(uint count, uint line = 0) {
    std::string text;
    for (uint8 data : machine.read(0x4017, count, 0)) text += '0' + bit(data, line);
    return text;
  }

  std::string report(uint count, uint line = 0) {
    latch();
    return shift(count, line);
  }

  // The dot and line that were latched during the next frame, if any.
  std::optional<std::pair<uint, uint>> latchedAim() {
    // Reading this register clears the latch flag in bit 6, so a latch from an earlier frame is
    // not taken for a new one. The read after the frame also makes both counters start with their
    // low byte.
    machine.read(0x213f);
    machine.run();
    if (!bit(machine.read(0x213f), 6)) return {};
    auto counter = [&](uint address) {
      // A counter has nine bits, read as two bytes from one address; the other bits of the second
      // byte are not part of it.
      return uint(readLittle(machine.read(address, 2, 0).data(), 2) & 0x1ff);
    };
    return std::pair{counter(0x213c), counter(0x213d)};
  }

  Machine machine;
  std::map<uint, int16> inputs;
};

TEST_F(Controllers, APadShiftsOutItsButtonsInOrder) {
  plug(Device::Gamepad);
  uint position = 0;
  for (uint input : {4, 6, 10, 11, 0, 1, 2, 3, 5, 7, 8, 9}) {
    inputs = {{input, 0x100}};
    // Position counts through the twelve buttons: input 4 must set the first character and input 9
    // the twelfth. Four zeros and then ones follow.
    EXPECT_EQ(report(18), std::string("000000000000000011").replace(position++, 1, "1"));
  }
  inputs = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0x100}};
  EXPECT_EQ(report(8), "10000000") << "opposite directions cancel";
  machine.write(0x4016, 1);
  EXPECT_EQ(shift(20), std::string(20, '1')) << "B is live while the latch is high";
}

TEST_F(Controllers, TheAutomaticReadFillsAllFourRegisters) {
  plug(Device::SuperMultitap, {{4, 1}, {12 + 9, 1}});
  machine.write(0x4200, 1);
  machine.run();
  // The twelfth button of the second pad, input 12 + 9, lands in bit 15 - 11 = 4 of its register,
  // hence 0x10.
  EXPECT_EQ(machine.read(0x4218, 8), (Bytes{0, 0, 0x00, 0x80, 0, 0, 0x10, 0x00}));
}

TEST_F(Controllers, TheIoBitChoosesTheMultitapsPair) {
  plug(Device::SuperMultitap, {{4, 1}, {24 + 6, 1}, {36 + 11, 1}});
  EXPECT_EQ(report(3), "100");
  machine.write(0x4201, 0x7f);
  // There is no new latch after the switch, so the pads of the other pair must still stand at
  // their first bit, although three bits of the first pair have gone.
  EXPECT_EQ(shift(17), "01000000000000001");
  EXPECT_EQ(report(5, 1), "00010");
  machine.write(0x4016, 1);
  EXPECT_EQ(machine.read(0x4017) & 3, 2);
}

TEST_F(Controllers, TheMouseReportsSignAndMagnitudeAtItsSpeed) {
  plug(Device::Mouse, {{0, -100}, {1, 5}, {2, 1}});
  // After the buttons and speed come Y and X, each a sign and seven bits. At the second speed 5
  // becomes 7, and 100 would become 150 but stops at 127.
  for (auto expected : {"00000000"
                        "01000001"
                        "00000101"
                        "11100100"
                        "1",
                        "00000000"
                        "01010001"
                        "00000111"
                        "11111111"
                        "1",
                        "00000000"
                        "01100001"
                        "00001010"
                        "11111111"
                        "1",
                        "00000000"
                        "01000001"
                        "00000101"
                        "11100100"
                        "1"}) {
    EXPECT_EQ(report(33), expected);
    // A read while the latch is high steps the speed; the fourth report shows it back at the
    // first.
    machine.write(0x4016, 1);
    shift(1);
  }
}

TEST_F(Controllers, TheScopeFiresOncePerPullUnlessInTurbo) {
  plug(Device::SuperScope, {{2, 1}, {3, 1}, {5, 1}});
  EXPECT_EQ(report(9), "110100001");
  EXPECT_EQ(report(8), "01000000");
  inputs[4] = 1;
  EXPECT_EQ(report(8), "11100000");
  EXPECT_EQ(report(8), "11100000");
  inputs[0] = -500;
  machine.run(2);
  EXPECT_EQ(report(8), "01100010");
  EXPECT_FALSE(latchedAim());
}

TEST_F(Controllers, AGunLatchesTheBeamWhereItsCrosshairIs) {
  plug(Device::SuperScope, {{0, 10}, {1, -20}});
  machine.run(2);
  // The inputs are movements, not positions. Cleared, they leave the crosshair where it is while
  // the aim is measured.
  inputs = {};
  auto [dot, line] = latchedAim().value();
  EXPECT_NEAR(dot, 138 + 24 + 1, 1);
  EXPECT_EQ(line, 100);
  uint green = 0;
  for (uint x = 2 * 138 - 16; x < 2 * 138 + 16; x++) green += byte(machine.pixel(x, 200), 1) > 0x80;
  EXPECT_GT(green, 0);
}

TEST_F(Controllers, ChainedJustifiersTakeTurns) {
  plug(Device::Justifiers, {{2, 1}, {7, 1}});
  machine.run();
  EXPECT_NEAR(latchedAim().value().first, 112 + 24 + 1, 1);
  // Each latch passes the turn to the other gun, so the next aim is the second gun's. With a
  // single Justifier that turn latches nothing.
  EXPECT_EQ(report(33),
            "000000000000"
            "111001010101"
            "10011000"
            "1");
  EXPECT_NEAR(latchedAim().value().first, 144 + 24 + 1, 1);

  plug(Device::Justifier, {{2, 1}, {7, 1}});
  EXPECT_EQ(report(32).substr(24), "10001000");
  EXPECT_FALSE(latchedAim());
}

TEST_F(Controllers, ADeviceCanBeReplacedStraightAfterASave) {
  plug(Device::SuperScope);
  machine.run();
  machine.saveState();
  for (uint port : {0, 1, 2}) machine.interface.connect(port, Device::None);
  machine.run();
  EXPECT_EQ(report(17), std::string(17, '0'));
}

}  // namespace
}  // namespace Tests
