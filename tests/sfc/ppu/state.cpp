#include "tests/support/state.hpp"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "sfc/system/system.hpp"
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

// The frame after the state shows the lines above it as they were drawn before it, in a console that showed a
// picture of its own: here also with hires dots whose halves differ, and with a line that dims halfway along.
TEST(PpuState, ARestoredPictureIsTheSame) {
  for (uint8 bgmode : {0x14, 0x05}) {
    Scene scene(3);
    scene.bgmode = bgmode;
    scene.mosaic = 0x20;
    scene.wsel = 0xa30b2e;
    scene.wh = {20, 150, 100, 220};
    scene.ts = scene.tmw = 0x12;
    scene.cgwsel = 0x13;
    scene.cgadsub = 0x71;
    scene.fixedColor = 0x1234;

    PpuConsole console;
    console.show(scene);
    console.seek(50, 700);
    console.write(INIDISP, 0x08);
    console.seek(51);
    console.write(INIDISP, 0x0f);
    console.seek(100);
    Bytes state = console.saveState();
    console.run();

    PpuConsole restored;
    restored.show(scene);
    restored.write(INIDISP, 0x05);
    restored.run();
    ASSERT_TRUE(restored.loadState(state));
    restored.run();
    EXPECT_TRUE(restored.frame == console.frame) << "mode " << uint(bgmode);
  }
}

// A state keeps only the rows of the picture that a later picture could show without drawing them again. The
// backdrop changes colour every frame, so a row that should have been kept shows up as another colour, and
// one line dims halfway along, so that a row has more than one brightness.
TEST(PpuState, TheNextPicturesAfterARestoreAreTheConsolesInEveryMode) {
  constexpr uint8 Interlace = 0x01, Overscan = 0x04;
  constexpr uint8 Lores = 1, Hires = 5;  // BGMODE
  struct Case {
    std::array<uint8, 4> setini;  // before the state, and for each of the three frames after it
    uint8 bgmode;
    uint line;  // where the state is taken, or 0 for the end of a frame
  };
  auto frame = [](PpuConsole& console, uint8 setini, uint16 color) {
    console.write(SETINI, setini);
    console.write(CGADD, 0);
    console.writeTwice(CGDATA, color);
    console.run();
  };
  constexpr std::array<uint16, 4> Colors = {0x001f, 0x03e0, 0x7c00, 0x4210};
  for (auto [setini, bgmode, line] : std::initializer_list<Case>{
           {{0, Interlace, Interlace, 0}, Lores, 0},
           {{Interlace, Interlace, 0, Interlace}, Lores, 0},
           {{Interlace, Interlace | Overscan, Overscan, Interlace}, Hires, 0},
           {{Overscan, 0, Overscan, Interlace | Overscan}, Lores, 0},
           {{0, 0, Interlace, Interlace}, Hires, 0},
           {{Interlace, Interlace, Interlace, 0}, Hires, 100},
           {{0, Interlace, 0, Overscan}, Lores, 100},
           {{Overscan, Overscan, Interlace, 0}, Lores, 230},
       }) {
    Bytes state;
    std::vector<std::vector<uint32>> shown;
    {
      PpuConsole taken;
      taken.write(INIDISP, 0x0f);
      for (uint port : {TM, TS, CGWSEL, CGADSUB}) taken.write(port, 0);  // the backdrop alone, as it is
      taken.write(BGMODE, bgmode);
      taken.write(COLDATA, 0xea);  // the sub screen's backdrop, which the left half of a hires dot shows
      frame(taken, setini[0], Colors[0]);
      taken.seek(60, 700);  // a row whose brightness changes along it
      taken.write(INIDISP, 0x08);
      taken.seek(61);
      taken.write(INIDISP, 0x0f);
      taken.run();
      if (line) taken.seek(line);
      state = taken.saveState();
      for (uint next = 1; next < 4; next++)
        shown.push_back((frame(taken, setini[next], Colors[next]), taken.frame));
    }
    PpuConsole restored;
    ASSERT_TRUE(restored.loadState(state));
    for (uint next = 1; next < 4; next++) {
      frame(restored, setini[next], Colors[next]);
      EXPECT_TRUE(restored.frame == shown[next - 1]) << "frame " << next << " of SETINI " << uint(setini[0])
                                                     << " mode " << uint(bgmode) << " line " << line;
    }
  }
}

// The picture once filled its part of a state with every word as drawn, from line 0, which is never drawn.
TEST(PpuState, AStateWithThePictureInItsEarlierFormStillLoads) {
  constexpr uint Width = 512, Height = 480, PictureBytes = Width * Height * 4;
  constexpr uint16 Red = 0x001f, Green = 0x03e0;
  PpuConsole console;
  console.write(INIDISP, 0x0f);
  for (uint port : {TM, CGWSEL, CGADSUB}) console.write(port, 0);  // the backdrop alone, as it is
  console.write(SETINI, 0x01);  // so that the next frame draws only one field
  console.write(CGADD, 0);
  console.writeTwice(CGDATA, Green);
  console.run(2);
  Bytes state = console.saveState();

  // In a console without a coprocessor nothing follows the picture but the progress.
  auto picture = state.end() - SuperFamicom::system.serializeProgressSize() - PictureBytes;
  for (uint row = 0; row < Height; row++) {
    for (uint word = 0; word < Width; word++) {
      writeLittle(&picture[4 * (row * Width + word)], 4, row < 2 ? 0 : 15 << 15 | Red);
    }
  }
  ASSERT_TRUE(console.loadState(state));
  console.run();
  constexpr uint Middle = 200;  // of the rows shown, which start 14 rows above the first line's
  std::array<uint32, 2> rows = {console.pixel(100, Middle), console.pixel(100, Middle + 1)};
  std::ranges::sort(rows);
  std::array<uint32, 2> expected = {console.rgb(Red), console.rgb(Green)};
  std::ranges::sort(expected);
  EXPECT_EQ(rows, expected) << "one field drawn again, the other as the state held it";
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
