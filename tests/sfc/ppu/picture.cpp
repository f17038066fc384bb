#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>

#include "tests/sfc/ppu/console.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;

struct Picture : testing::Test, PpuConsole {
  // Holds a number of scenes, each of fresh noise and then set up as the test says, against their pixels.
  void check(uint variants, auto setUp) {
    for (uint variant = 0; variant < variants; variant++) {
      Scene scene(noise());
      setUp(scene, variant);
      show(scene);
      EXPECT_EQ(difference(scene), "") << "in variant " << variant;
    }
  }

  void scatterWindows(Scene& scene) {
    scene.wsel = noise() | (noise() & 0xaaaaaa);
    scene.wlog = noise();
    scene.wh = {uint8(noise() % 80), uint8(120 + noise() % 60), uint8(80 + noise() % 40),
                uint8(180 + noise() % 76)};
  }

  // A value for a register, and what it makes of a scene.
  struct Setting {
    PpuRegister port;
    uint8 data;
    void (*apply)(Scene&);
  };

  // Shows the scene and writes the setting on `line` once `clocks` have passed. Lines 100 to 102 show the
  // scene up to the dot at which the write was made, and the scene with the setting from there on.
  void expectWrittenFromItsDot(const Scene& scene, const Setting& setting, uint line, uint clocks) {
    show(scene);
    uint written = 0, at = 0;
    seek(line, clocks);
    onCpu([&] {
      cpu.write(setting.port, setting.data);
      written = cpu.vcounter();
      at = cpu.hcounter();
    });
    seek(150);
    run();

    Scene changed = scene;
    setting.apply(changed);
    uint split = at < 58 ? 0 : std::min((at - 58 + 3) / 4 * 2, 512u);
    for (uint row : {100u, 101u, 102u}) {
      auto before = scene.line(row, false), after = changed.line(row, false);
      for (uint column = 0; column < 512; column++) {
        bool late = row > written || (row == written && column >= split);
        ASSERT_EQ(pixel(column, 14 + 2 * row), rgb(late ? after[column] : before[column]))
            << "port " << std::hex << setting.port << std::dec << " written on line " << written << " at "
            << at << ", seen on line " << row << " at column " << column;
      }
    }
  }

  // Objects in a row on lines 101 and down, as many as asked for and no others.
  static Scene rowOfObjects(uint count, uint obsel, uint spacing) {
    Scene scene(1);
    scene.obsel = obsel;
    scene.tm = 0x10;
    scene.hideObjects();
    for (uint index = 0; index < count; index++) scene.placeObject(index, index * spacing, 100, false);
    return scene;
  }

  std::mt19937 noise{5};
};

TEST_F(Picture, EachTileModeDrawsItsLayersInOrderAmongTheObjects) {
  // Modes 2, 4 and 6 take noise for their offsets per tile. The high nibbles choose large tiles.
  constexpr uint8 Modes[] = {0x00, 0xa0, 0x51, 0x29, 0x02, 0x72, 0x13,
                             0x23, 0x04, 0x54, 0x15, 0x25, 0x06, 0x56};
  check(std::size(Modes), [&](Scene& scene, uint variant) { scene.bgmode = Modes[variant]; });
}

TEST_F(Picture, EveryFineScrollShowsTheRightPartOfTheFirstTile) {
  check(8, [&](Scene& scene, uint fine) {
    scene.bgmode = fine % 2 ? 5 : 2;
    scene.hofs[0] = 0x130 + fine;
    scene.hofs[1] = 0x3f8 + (fine ^ 1);
    scene.ts = 0x03;
  });
}

TEST_F(Picture, Mode7TransformsFlipsAndRepeatsItsPlane) {
  constexpr uint8 Settings[] = {0x00, 0x41, 0x82, 0xc3, 0x80, 0xc0};
  check(std::size(Settings), [&](Scene& scene, uint variant) {
    scene.bgmode = 7;
    scene.m7sel = Settings[variant];
    scene.setini = variant % 2 * 0x40;
    for (int16* factor : {&scene.m7a, &scene.m7b, &scene.m7c, &scene.m7d}) {
      *factor = int16(noise()) >> (variant ? 5 : 0);
    }
    // Near a corner, so that the plane's edges are in view; the top three bits are not part of the number.
    scene.m7x = variant ? 0xe000 + noise() % 200 : noise();
    scene.m7y = variant ? 900 + noise() % 200 : noise();
    if (variant) scene.hofs[0] = scene.m7x - 128;
    if (variant) scene.vofs[0] = scene.m7y - 112;
  });
}

TEST_F(Picture, DirectColourAppliesOnlyTo256ColourLayers) {
  constexpr uint8 Modes[] = {0x03, 0x14, 0x07, 0x01};
  check(std::size(Modes), [&](Scene& scene, uint variant) {
    scene.bgmode = Modes[variant];
    scene.setini = 0x40;
    scene.cgwsel = 0x01;
  });
}

TEST_F(Picture, MosaicRepeatsTheFirstPixelOfEachBlock) {
  constexpr uint8 Cases[][2] = {{0, 0x35}, {1, 0xfa}, {3, 0x63}, {5, 0x21}, {5, 0x03}, {7, 0x41}};
  check(std::size(Cases), [&](Scene& scene, uint variant) {
    scene.bgmode = Cases[variant][0];
    scene.mosaic = Cases[variant][1];
    scene.ts = 0x1f;
  });
}

TEST_F(Picture, InterlaceWeavesTwoFieldsAndOverscanShowsMoreLines) {
  constexpr uint8 Cases[][3] = {{5, 0x01, 0}, {0x16, 0x07, 0}, {5, 0x01, 0x21}, {1, 0x03, 0}, {1, 0x04, 0}};
  check(std::size(Cases), [&](Scene& scene, uint variant) {
    scene.bgmode = Cases[variant][0];
    scene.setini = Cases[variant][1];
    scene.mosaic = Cases[variant][2];
    scene.ts = 0x1f;
  });
}

TEST_F(Picture, ObjectsOfEverySizeFlipWrapAndRotateTheirOrder) {
  check(10, [&](Scene& scene, uint variant) {
    scene.tm = 0x10;
    scene.obsel |= (variant < 8 ? variant : variant - 2) << 5;
    scene.setini = variant < 8 ? 0 : 0x03;
    scene.firstObject = variant % 2 ? noise() % 128 : 0;
  });
}

TEST_F(Picture, ALineHoldsThirtyTwoObjectsAndThirtyFourTiles) {
  constexpr uint RangeOver = 0x40, TimeOver = 0x80;
  auto flagsOf = [&](const Scene& scene) {
    show(scene);
    EXPECT_EQ(difference(scene), "");
    return read(STAT77) & 0xc0u;
  };

  EXPECT_EQ(flagsOf(rowOfObjects(33, 0x00, 7)), RangeOver);
  EXPECT_EQ(flagsOf(rowOfObjects(32, 0x00, 7)), 0u);
  EXPECT_EQ(flagsOf(rowOfObjects(17, 0x60, 14)), 0u);

  // Tiles beyond either edge are free, but for those of an object at exactly 256.
  for (auto [x, flags] :
       {std::pair{255u, TimeOver}, {256u, TimeOver}, {257u, 0u}, {496u, 0u}, {497u, TimeOver}}) {
    Scene scene = rowOfObjects(17, 0x60, 14);
    scene.placeObject(17, x, 100, false);
    EXPECT_EQ(flagsOf(scene), flags) << x;
  }
}

TEST_F(Picture, ObjectsFetchedInForcedBlankAreMissingFromTheNextLine) {
  Scene scene = rowOfObjects(8, 0x00, 20);
  show(scene);
  // Between line 101's last dot, which ends at clock 1080, and the fetch of its objects at 1094.
  seek(101);
  onCpu([&] {
    while (cpu.hcounter() < 1075) cpu.idle();
    cpu.write(INIDISP, 0x8f);
    EXPECT_GT(cpu.hcounter(), 1080u);
    EXPECT_LT(cpu.hcounter(), 1094u);
  });
  seek(102, 10);
  write(INIDISP, 0x0f);
  run();

  Scene withoutObjects = scene;
  withoutObjects.hideObjects();
  for (auto [line, expected] : {std::pair{101u, &scene}, {102u, &withoutObjects}, {103u, &scene}}) {
    auto colors = expected->line(line, false);
    for (uint column = 0; column < 512; column++) {
      ASSERT_EQ(pixel(column, 14 + 2 * line), rgb(colors[column]))
          << "line " << line << ", column " << column;
    }
  }
}

// Eight objects of one tile each are fetched four clocks apart from clock 1094, the last one found first.
// While the blank is forced, a word written to video RAM is seen by the tiles fetched after it.
TEST_F(Picture, AWordWrittenInTheMiddleOfTheObjectFetchReachesOnlyTheTilesFetchedAfterIt) {
  constexpr uint8 Character = 0x20, Changed = 0x21;
  constexpr uint Row = 1;  // of the tiles, which line 102 shows
  Scene scene = rowOfObjects(8, 0x00, 20);
  for (uint index = 0; index < 8; index++) {
    scene.oam[4 * index + 2] = Character;
    scene.oam[4 * index + 3] &= 0x7e;  // no vertical flip, and the first table
  }
  uint16 word = scene.vram[Character * 16 + Row] ^ 0x00ff;
  show(scene);

  seek(101);
  onCpu([&] {
    cpu.write(VMAIN, 0x80);
    cpu.write(VMADDL, byte(Character * 16 + Row, 0));
    cpu.write(VMADDH, byte(Character * 16 + Row, 1));
    while (cpu.hcounter() < 1098) cpu.idle();
    cpu.write(INIDISP, 0x8f);
    cpu.write(VMDATAL, byte(word, 0));
    EXPECT_EQ(cpu.vcounter(), 101u);
    EXPECT_LT(cpu.hcounter(), 1094u + 4 * 8);
  });
  seek(102, 10);
  write(INIDISP, 0x0f);
  run();

  // The same line, as it is when the first `early` tiles have the old word and the rest the new one.
  auto lineWith = [&](uint early) {
    Scene expected = scene;
    std::copy_n(&scene.vram[Character * 16], 16, &expected.vram[Changed * 16]);
    expected.vram[Changed * 16 + Row] = word;
    for (uint index = 0; index < 8 - early; index++) expected.oam[4 * index + 2] = Changed;
    return expected.line(102, false);
  };
  uint splits = 0;
  for (uint early = 1; early < 8; early++) {
    auto colors = lineWith(early);
    bool matches = true;
    for (uint column = 0; column < 512; column++)
      matches &= pixel(column, 14 + 2 * 102) == rgb(colors[column]);
    splits += matches;
  }
  EXPECT_EQ(splits, 1u);
}

TEST_F(Picture, WindowsMaskLayersOnEitherScreen) {
  check(6, [&](Scene& scene, uint variant) {
    scatterWindows(scene);
    if (variant == 0) scene.wh = {10, 10, 11, 10};
    scene.setini = 0x08;
    scene.ts = 0x1f;
    scene.tmw = noise() | noise();
    scene.tsw = noise() | noise();
  });
}

TEST_F(Picture, ColourMathAddsSubtractsAndHalvesInsideTheColourWindow) {
  struct Case {
    uint8 cgwsel, cgadsub, bgmode, setini;
  };
  // clang-format off
  constexpr Case Cases[] = {
      // Each operation with the fixed colour, and with the sub screen.
      {0x00, 0x35, 0, 0}, {0x10, 0x6a, 0, 0}, {0x20, 0x9c, 0, 0}, {0x00, 0xf3, 0, 0},
      {0x02, 0x1b, 0, 0}, {0x02, 0x7f, 1, 0}, {0x12, 0xb6, 1, 0}, {0x22, 0xff, 0, 0},
      // The main colour blacked out.
      {0x42, 0x7f, 1, 0}, {0x90, 0x7f, 1, 0}, {0xe2, 0x3f, 1, 0}, {0xb2, 0x3f, 1, 0},
      // Hires, where the sub screen is blended too.
      {0x02, 0x7f, 5, 0}, {0x00, 0xf1, 5, 0}, {0x52, 0xb3, 1, 8}, {0xa2, 0x7d, 0, 8},
  };
  // clang-format on
  check(std::size(Cases), [&](Scene& scene, uint variant) {
    scatterWindows(scene);
    scene.wsel |= 0x200000;
    scene.cgwsel = Cases[variant].cgwsel;
    scene.cgadsub = Cases[variant].cgadsub;
    scene.bgmode = Cases[variant].bgmode;
    scene.setini = Cases[variant].setini;
    scene.ts = variant % 2 ? 0x12 : 0x05;
    scene.fixedColor = noise() % 0x8000;
  });
}

TEST_F(Picture, AWriteTakesEffectAtTheDotAtWhichItIsMade) {
  Scene scene(1);
  scene.tm = 0;
  show(scene);

  uint clocks = 0;
  seek(100, 300);
  onCpu([&] {
    cpu.write(INIDISP, 0x07);
    clocks = cpu.hcounter();
  });
  seek(150);
  write(INIDISP, 0x8f);
  run();

  // Dot 0 comes out 58 clocks into the line.
  uint column = (clocks - 58 + 3) / 4 * 2, row = 14 + 2 * 100;
  EXPECT_EQ(pixel(column - 1, row), rgb(scene.cgram[0], 15));
  EXPECT_EQ(pixel(column, row), rgb(scene.cgram[0], 7));
  EXPECT_EQ(pixel(0, 14 + 2 * 151), 0u);
}

// A window is drawn from its edges and settings as they stand at each dot, however late in the line before
// the chip catches up with the write: in the blank after a drawn line, about the line's end, or on the next
// line.
TEST_F(Picture, AWindowWrittenAroundALinesEndChangesFromTheDotAfterIt) {
  const struct {
    uint line, clocks;
  } cases[] = {{100, 1100}, {100, 1340}, {101, 20}, {101, 29}, {101, 300}, {101, 1100}};
  const Setting settings[] = {
      {WH0, 120, [](Scene& scene) { scene.wh[0] = 120; }},
      {W12SEL, 0x03, [](Scene& scene) { scene.wsel = 0x03; }},
      {TMW, 0x00, [](Scene& scene) { scene.tmw = 0x00; }},
  };
  for (auto& setting : settings) {
    for (auto& when : cases) {
      Scene scene(3);
      scene.tm = 0x01;
      scene.tmw = 0x01;
      scene.wsel = 0x02;
      scene.wh = {40, 200, 0, 0};
      expectWrittenFromItsDot(scene, setting, when.line, when.clocks);
    }
  }
}

// The S-PPU's ports answer in every bank that reaches them, and a window's setting written in the blank
// through any of them holds from the next frame on.
TEST_F(Picture, AWindowWrittenInTheBlankThroughAnyBankHoldsFromTheNextFrame) {
  const Setting settings[] = {
      {WH0, 96, [](Scene& scene) { scene.wh[0] = 96; }},
      {W12SEL, 0x03, [](Scene& scene) { scene.wsel = 0x03; }},
      {TMW, 0x00, [](Scene& scene) { scene.tmw = 0x00; }},
  };
  for (auto& setting : settings) {
    for (uint bank : {0x00u, 0x3fu, 0x80u}) {
      Scene scene(5);
      scene.wsel = 0x02;
      scene.wh = {40, 160, 0, 0};
      scene.tmw = 0x01;
      show(scene);

      seek(230);
      write(bank << 16 | setting.port, setting.data);
      run(2);
      setting.apply(scene);
      EXPECT_EQ(difference(scene), "") << "port " << std::hex << setting.port << " in bank " << bank;
    }
  }
}

// However the windows lie, each of their edges splits the line at its own dot, on either screen and for the
// colour window: where they overlap, one holds the other, they touch or share an edge, cover the line or
// hold nothing.
TEST_F(Picture, WindowsThatOverlapNestOrTouchSplitTheLineAtEachEdge) {
  constexpr std::array<uint8, 4> Edges[] = {
      {40, 120, 80, 200}, {20, 230, 60, 100}, {10, 99, 100, 180}, {50, 150, 50, 150},
      {0, 255, 255, 0},   {200, 100, 0, 0},   {255, 255, 0, 254},
  };
  check(std::size(Edges), [&](Scene& scene, uint variant) {
    scene.wsel = noise() | (noise() & 0xaaaaaa);
    scene.wlog = noise();
    scene.wh = Edges[variant];
    scene.ts = 0x1f;
    scene.tmw = noise() | noise();
    scene.tsw = noise() | noise();
    scene.cgwsel = noise() & 0xf2;
    scene.cgadsub = noise();
  });
}

// The screen's settings hold for the dots drawn before a write and change from the next one, wherever the
// windows cut the line into spans.
TEST_F(Picture, AScreenSettingWrittenInTheMiddleOfALineChangesFromTheDotAfterIt) {
  const Setting settings[] = {
      {TM, 0x16, [](Scene& scene) { scene.tm = 0x16; }},
      {TS, 0x01, [](Scene& scene) { scene.ts = 0x01; }},
      {CGWSEL, 0x10, [](Scene& scene) { scene.cgwsel = 0x10; }},
      {CGADSUB, 0xc5, [](Scene& scene) { scene.cgadsub = 0xc5; }},
      {COLDATA, 0xf4, [](Scene& scene) { scene.fixedColor = 0x14 * 0x421; }},
      {TMW, 0x1f, [](Scene& scene) { scene.tmw = 0x1f; }},
  };
  for (auto& setting : settings) {
    for (uint when : {250u, 700u}) {
      Scene scene(5);
      scene.wsel = 0x2a0b2e;
      scene.wlog = 0x0324;
      scene.wh = {30, 140, 90, 210};
      scene.ts = 0x0b;
      scene.tmw = 0x03;
      scene.tsw = 0x0c;
      scene.cgwsel = 0x22;
      scene.cgadsub = 0x3f;
      scene.fixedColor = 0x2108;
      expectWrittenFromItsDot(scene, setting, 100, when);
    }
  }
}

// The tiles that a layer has fetched when a scroll is written keep the old one, and those after take the new
// one, however the line is split into spans. Well to either side, the line is as the old or the new scene.
// The fine scroll stays as it is, or the new scene would shift its tiles at another phase.
TEST_F(Picture, AScrollWrittenInTheMiddleOfALineMovesTheTilesFetchedAfterIt) {
  for (uint8 bgmode : {1, 2, 5}) {
    Scene scene(4);
    scene.bgmode = bgmode;
    scene.tm = 0x01;
    show(scene);

    Scene moved = scene;
    moved.hofs[0] = scene.hofs[0] + 0x128;
    uint clocks = 0;
    seek(100, 600);
    onCpu([&] {
      cpu.write(BG1HOFS, byte(moved.hofs[0], 0));
      cpu.write(BG1HOFS, byte(moved.hofs[0], 1));
      clocks = cpu.hcounter();
    });
    seek(150);
    run();

    // A tile or two about the write may go either way.
    constexpr uint Margin = 2 * 16;
    uint split = (clocks - 58 + 3) / 4 * 2;
    for (uint line : {99u, 100u, 101u}) {
      auto before = scene.line(line, false), after = moved.line(line, false);
      for (uint column = 0; column < 512; column++) {
        if (line == 100 && column + Margin >= split && column < split + Margin) continue;
        bool late = line > 100 || (line == 100 && column >= split);
        ASSERT_EQ(pixel(column, 14 + 2 * line), rgb(late ? after[column] : before[column]))
            << "mode " << +bgmode << " on line " << line << " at column " << column << ", written at "
            << clocks;
      }
    }
  }
}

// A layer's line looks the same however it is cut into spans, even where its format changes twice in the
// middle of tiles, and what the register kept of a 256-colour tile through a stretch of 4-colour ones is
// shown again; or where the stretch between takes large tiles, or offsets per tile. Writing a map base again
// cuts the line without changing anything.
TEST_F(Picture, ALineCutIntoManySpansLooksAsItDoesInOne) {
  const struct { uint8 outside, inside; } modes[] = {{0x03, 0x00}, {0x00, 0x11}, {0x01, 0x02}, {0x02, 0x00}};
  for (auto mode : modes) {
    std::array<uint32, 512> lines[2];
    for (bool cut : {false, true}) {
      Scene scene(6);
      scene.bgmode = mode.outside;
      scene.tm = 0x01;
      show(scene);

      seek(100, 300);
      onCpu([&] {
        auto reach = [&](uint clocks) {
          while (cpu.hcounter() < clocks) cpu.idle();
        };
        cpu.write(BGMODE, mode.inside);
        for (uint clocks = 330; cut && clocks < 1000; clocks += 12) {
          reach(clocks);
          cpu.write(BG1SC, scene.bgsc[0]);
        }
        reach(1006);
        cpu.write(BGMODE, mode.outside);
      });
      seek(150);
      run();
      for (uint column = 0; column < 512; column++) lines[cut][column] = pixel(column, 14 + 2 * 100);
    }
    EXPECT_EQ(lines[0], lines[1]) << "mode " << std::hex << +mode.outside << " with " << +mode.inside;
  }
}

TEST_F(Picture, AVerticalScrollWriteBetweenTwoHorizontalOnesLeavesTheFineScroll) {
  Scene scene(2);
  show(scene);
  write(BG1HOFS, 0x15);
  writeTwice(BG2VOFS, 0xa2c0);
  write(BG1HOFS, 0x01);
  run();

  scene.vofs[1] = 0xa2c0;
  scene.hofs[0] = 0x01a5;
  EXPECT_EQ(difference(scene), "");
}

}  // namespace
}  // namespace Tests
