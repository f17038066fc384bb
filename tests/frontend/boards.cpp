/*
 * Boots small test programs on many cartridge boards and judges each by its picture or by the
 * errors logged. Most images come from one program, which board() patches with header bytes and
 * then with its orders: an address and a byte to go with it, twice over. The tests share nothing,
 * as each has its own Player.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "tests/support/player.hpp"

namespace Tests {
namespace {

constexpr uint Orders = 0x20, GameCode = 0x7fb2, Title = 0x7fc0, MapMode = 0x7fd5, Complement = 0x7fdc;

using Patches = std::map<uint, Bytes>;

// The program of boards.s under another header.
Bytes board(const Patches& patches, uint target, uint8 data, uint source, uint8 expected) {
  Bytes image = program("frontend/boards");
  // Patches go in before the orders, so one that reached 0x20 would be partly overwritten. The
  // Sufami Turbo's second text begins at 16 and has 14 characters, so it ends just below, at 30.
  for (auto& [offset, bytes] : patches) std::ranges::copy(bytes, &image[offset]);
  // Each order packs a 24-bit address under a byte: target 0x007ff0 with data 0x42 becomes
  // 0x42007ff0, stored as f0 7f 00 42.
  writeLittle(&image[Orders], 4, target | uint(data) << 24);
  writeLittle(&image[Orders + 4], 4, source | uint(expected) << 24);
  return image;
}

// Its first game is a copy of the program, which so runs on when the board switches to it.
Bytes competition() {
  constexpr uint FirstGame = 0x40000, WithFirmware = 0x242000;
  Patches header = {{Title, bytesOf("PREHISTORIK MAN      ")}, {Complement, {0xff, 0xff, 0, 0}}};
  Bytes image = board(header, 0x206000, 0x09, 0x018000, 0x42);
  // Growing the image comes before the writes at 0x40000 and above, which need the room; the new
  // bytes are zero.
  image.resize(WithFirmware);
  std::copy_n(image.begin(), 0x8000, &image[FirstGame]);
  // The byte 0x8000 into the first game is the 0x42 that the second order expects.
  image[FirstGame + 0x8000] = 0x42;
  return image;
}

struct Boards : testing::Test, Player {};

TEST_F(Boards, EachBootsFromARawImageAndAnswersAsItself) {
  Patches slotted = {{GameCode, bytesOf("ZBSJ")}};
  Patches bsx = {{GameCode, bytesOf("ZBSJ")}, {Title, bytesOf("Satellaview BS-X     ")}};
  Patches sufami = {{0, bytesOf("BANDAI SFC-ADX")}, {16, bytesOf("SFC-ADX BACKUP")}};
  // An empty slot is open bus, and so still shows the bank of the address.
  std::pair<std::string, Bytes> games[] = {
      {"OBC1", board({{MapMode, {0x30, 0x25}}}, 0x007ff0, 0x42, 0x0079fc, 0x42)},
      {"MCC with PSRAM", board(bsx, 0x400123, 0x42, 0x700123, 0x42)},
      {"MCC with blank flash", board(bsx, 0xc10000, 0x42, 0xc10000, 0xff)},
      {"BS Memory slot", board(slotted, 0xc18000, 0x42, 0xc18000, 0xc1)},
      {"Sufami Turbo", board(sufami, 0x208000, 0x42, 0x208000, 0x20)},
      {"Event", competition()},
      {"SA-1", program("sfc/coprocessor/sa1")},
  };
  // One Player takes all the boards in turn, so each must be unloaded before the next. A failed
  // load ends the test, while a wrong colour lets the other boards run on.
  for (auto& [name, image] : games) {
    ASSERT_TRUE(load((name + ".sfc").c_str(), image)) << name << "\n" << errors;
    run(3);
    EXPECT_EQ(frame.pixel(100, 100), 0x00ff00) << name;
    unload();
  }
  EXPECT_EQ(errors, "");
}

TEST_F(Boards, AnSpc7110NeedsNoDataRom) {
  Bytes image = program("sfc/coprocessor/spc7110");
  // The full image reaches beyond 1 MiB, as the decompressor test puts its stream at 0x100100 in
  // it; this cuts that part off.
  image.resize(0x100000);
  EXPECT_TRUE(load("program only.sfc", image)) << errors;
}

TEST_F(Boards, TheSuperFXDrawsAMovingPictureInSixteenColours) {
  ASSERT_TRUE(load("SuperFX.sfc", program("sfc/coprocessor/superfx"))) << errors;
  run(10);
  auto earlier = frame.pixels;
  EXPECT_EQ(std::set(earlier.begin(), earlier.end()).size(), 16u);
  run(3);
  EXPECT_NE(frame.pixels, earlier);
}

}  // namespace
}  // namespace Tests
