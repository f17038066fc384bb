#include "tests/support/state.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include "tests/sfc/ppu/console.hpp"

namespace Tests {
namespace {

using SuperFamicom::ppu;

constexpr uint ThreadSize = 48;
// The counter, video RAM, both chips, latches, registers, backgrounds, objects, windows and the screen.
constexpr uint StateSize = ThreadSize + 10250 + 65540 + 12 + 13 + 43 + 4 * 63 + 2141 + 48 + 534;

// A game that does nothing, so that a state can be loaded under it.
Folder sleepingGame() {
  constexpr uint8 WAI = 0xcb;
  return lorom(Bytes(0x8000, WAI));
}

// Where the S-PPU's own block stands in a state of the whole machine.
Bytes::iterator ppuBlockIn(Bytes& state) {
  Bytes chip = stateOf(ppu);
  return std::search(state.begin(), state.end(), chip.begin(), chip.end());
}

TEST(PpuState, GrowsWithTheVideoRamThatTheSystemNames) {
  Machine machine;
  machine.bootIdle();
  EXPECT_EQ(stateOf(ppu).size(), StateSize);

  std::string manifest =
      "system\n  smp\n    rom name=ipl.rom\n  ppu1\n    ram size=0x10000\n  ppu2 version=7\n";
  machine.folders[0]["manifest.tml"] = bytesOf(manifest);
  machine.bootIdle();
  EXPECT_EQ(stateOf(ppu).size(), StateSize + 0x10000);
  EXPECT_EQ(machine.read(STAT78) & 15, 3);
}

TEST(PpuState, ARestoredPictureIsTheSame) {
  Scene scene(3);
  scene.bgmode = 0x14;
  scene.mosaic = 0x20;
  scene.wsel = 0xa30b2e;
  scene.wh = {20, 150, 100, 220};
  scene.ts = scene.tmw = 0x12;
  scene.cgwsel = 0x13;
  scene.cgadsub = 0x71;
  scene.fixedColor = 0x1234;

  PpuConsole console;
  console.show(scene);
  console.seek(100);
  ASSERT_TRUE(console.loadState(console.saveState()));
  console.run(2);
  EXPECT_EQ(console.difference(scene), "");
}

TEST(PpuState, NoContentsCrashOrHangTheMachine) {
  Machine machine;
  machine.boot(sleepingGame());
  machine.run();
  Bytes state = machine.saveState();
  auto own = ppuBlockIn(state);
  ASSERT_TRUE(own != state.end() && stateOf(ppu).size() == StateSize);

  for (uint salt = 0; salt < 12; salt++) {
    Bytes junk = salt ? pattern(StateSize - ThreadSize, salt * 77777) : Bytes(StateSize - ThreadSize, 0xff);
    // Zeros in between, or nearly every flag would be set and the screen blanked.
    for (uint8& value : junk) value = salt && value % 3 == 0 ? 0 : value;
    std::ranges::copy(junk, own + ThreadSize);
    ASSERT_TRUE(machine.loadState(state));
    uint before = machine.frames;
    machine.run(2);
    EXPECT_EQ(machine.frames, before + 2);
  }
}

// A forged state that names the larger video RAM would otherwise make every later state of the game longer.
TEST(PpuState, AStateCannotChangeTheSizeOfVideoRam) {
  constexpr uint MaskOffset = ThreadSize + 10250;
  Machine machine;
  machine.boot(sleepingGame());
  machine.run();
  Bytes state = machine.saveState();
  auto own = ppuBlockIn(state);
  ASSERT_TRUE(own != state.end());

  std::ranges::copy(Bytes{0xff, 0xff, 0x00, 0x00}, own + MaskOffset);
  ASSERT_TRUE(machine.loadState(state));
  machine.run();
  EXPECT_EQ(stateOf(ppu).size(), StateSize);
  EXPECT_EQ(machine.saveState().size(), state.size());
}

TEST(PpuState, AResetKeepsVideoRamAndForcesTheBlankThatOpensIt) {
  Machine machine;
  machine.bootIdle();
  machine.write(VMAIN, 0x80);
  machine.write16(VMADDL, 0x40);
  machine.write16(VMDATAL, 0xbeef);
  machine.write(INIDISP, 0x0f);

  machine.interface.reset();
  machine.write(VMAIN, 0x80);
  machine.write16(VMADDL, 0x40);
  EXPECT_EQ(machine.read16(VMDATALREAD), 0xbeef);
}

}  // namespace
}  // namespace Tests
