/*
 * Drives the SPC7110 through its ports and checks decompression, the data port, arithmetic and
 * bank mapping against values worked out from the patterned ROMs or an encoder. Decompression
 * tests go through start(), which writes a table entry and its stream straight into the data ROM,
 * then has the chip look the entry up. The decoded bytes are read from bank 0x50 or from port
 * 0x4800.
 */
#include "sfc/coprocessor/spc7110/spc7110.hpp"

#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "tests/support/encoders.hpp"
#include "tests/support/machine.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;
using SuperFamicom::spc7110;

struct Spc7110 : testing::Test, Machine {
  Spc7110() {
    bootIdle(
        game("  spc7110\n    map address=00-3f,80-bf:4800-483f\n    map address=50,58:0000-ffff\n"
             "    map=mcu address=00-3f,80-bf:8000-ffff mask=0x800000\n"
             "    map=mcu address=c0-ff:0000-ffff mask=0xc00000\n"
             "    prom name=program.rom size=0x20000\n    drom name=data.rom size=0x300000\n"
             "    ram name=save.ram size=0x2000\n      map address=00-3f,80-bf:6000-7fff mask=0xe000\n",
             {{"program.rom", prom}, {"data.rom", drom}}));
  }

  // As entry 2 of a table at 000100.
  void start(const Bytes& pixels, uint8 mode, uint8 skip = 0) {
    // Entries take four bytes, so entry 2 is at 0x100 + 2 * 4 = 0x108: the mode, then the stream's
    // address 0x012345 with its high byte first.
    std::ranges::copy(Bytes{mode, 0x01, 0x23, 0x45}, spc7110.drom.data() + 0x108);
    // Mode 3 gets an entry but no stream; the others hold 1, 2 or 4 bits per pixel.
    if (mode < 3) std::ranges::copy(encoder.encode(pixels, 1 << mode), spc7110.drom.data() + 0x012345);
    write(0x4801, {0x00, 0x01, 0x00, 2, skip, 0});
    wait(24);
  }

  Bytes prom = pattern(0x20000, 7), drom = pattern(0x300000);
  Spc7110Encoder encoder;
};

TEST_F(Spc7110, EveryDepthAndProbabilityStateGivesBackWhatWasEncoded) {
  for (uint seed = 0; seed < 60; seed++) {
    uint mode = seed % 3, depth = 1 << mode;
    Bytes pixels = speckles(64 * 256, 1 << depth, seed);
    Bytes tiles = Spc7110Encoder::tiles(pixels, depth);
    start(pixels, mode);
    ASSERT_EQ(read(0x500000, tiles.size()), tiles) << seed;
  }
  EXPECT_EQ(encoder.transitions.size(), 53u * 2);
}

TEST_F(Spc7110, RowsAreSkippedAndATransferSurvivesARestore) {
  Bytes pixels = speckles(8 * 64, 16, 1), chosen;
  // Sixteen rows, 5, 8, 11 and so on up to 50, make two tiles of 32 bytes.
  for (uint row = 5; row < 5 + 16 * 3; row += 3)
    chosen.insert(chosen.end(), &pixels[row * 8], &pixels[row * 8 + 8]);
  write(0x4807, {3, 0, 0, 0, 3});
  start(pixels, 2, 5);
  Bytes output = read(0x4800, 21, 0), state = saveState();
  // These 40 bytes are thrown away. The restore has to take the stream back to byte 21, from where
  // 43 more complete the 64.
  read(0x4800, 40, 0);
  ASSERT_TRUE(loadState(state));
  for (uint8 value : read(0x4800, 43, 0)) output.push_back(value);
  EXPECT_EQ(output, Spc7110Encoder::tiles(chosen, 4));
  EXPECT_EQ(read16(0x4809), 0x10000 - 64);
  EXPECT_TRUE(continuesIdentically());
}

TEST_F(Spc7110, ModeThreeNeverBecomesReadyEvenIfChosenWhileATransferStarts) {
  start({}, 3);
  EXPECT_EQ(read(0x480c), 0);
  spc7110.drom.data()[0x100] = 0;
  write(0x4804, 0);
  // Both writes run back to back on the CPU, so entry 2, of mode 3, is chosen while the transfer
  // of entry 0 is still starting.
  onCpu([] {
    cpu.write(0x4806, 0);
    cpu.write(0x4804, 2);
  });
  wait(100);
  EXPECT_EQ(read(0x480c), 0);
  EXPECT_EQ(read(0x4800), 0);
}

TEST_F(Spc7110, TheDataPortStepsAsItsModeSays) {
  // From offset 020000, with an adjust of FFF0 and a stride of FFFE.
  struct Case {
    uint8 mode;
    uint first, second;
  };
  // The adjust and the stride count as unsigned or signed: 0x20000 + 0xfffe is 0x2fffe in mode
  // 0x01, but 0x20000 - 2 is 0x1fffe in mode 0x05. Mode 0x13 steps the adjust instead of the
  // offset, and 0xfff0 + 0xfffe wraps to 0xffee, hence 0x2ffee. Mode 0x10 steps an adjust that it
  // does not add, so both reads give the same byte.
  for (auto [mode, first, second] : {Case{0x00, 0x20000, 0x20001},
                                     {0x01, 0x20000, 0x2fffe},
                                     {0x05, 0x20000, 0x1fffe},
                                     {0x02, 0x2fff0, 0x2fff1},
                                     {0x0a, 0x1fff0, 0x1fff1},
                                     {0x13, 0x2fff0, 0x2ffee},
                                     {0x10, 0x20000, 0x20000}}) {
    write(0x4818, 0);
    write(0x4811, {0, 0, 2, 0xf0, 0xff, 0xfe, 0xff, mode});
    EXPECT_EQ(read(0x4810, 2, 0), (Bytes{drom[first], drom[second]})) << +mode;
  }
  // The adjust is 0x0201. Trigger 1 adds its low byte once, 2 adds the whole once, and 3 adds it
  // for both reads of 0x481a.
  for (uint trigger : {0, 1, 2, 3}) {
    write(0x4811, {0, 0, 0, 0, 0, 0, 0, uint8(trigger << 5)});
    write(0x4811, {0, 0, 0, 1, 2});
    read(0x481a, 2, 0);
    EXPECT_EQ(read16(0x4811), (std::array{0, 0x001, 0x201, 0x402}[trigger]));
  }
}

TEST_F(Spc7110, ArithmeticIsSignedOrNotAndTakesItsTime) {
  struct Case {
    bool isSigned;
    uint32 left;
    uint16 right;
    uint32 product, quotient;
    uint16 remainder;
  };
  // A product takes the low 16 bits of the left side. Signed division rounds towards zero, so -7 /
  // 2 is -3 with remainder -1. Division by zero gives 0 and leaves the low 16 bits of the
  // dividend.
  for (Case c : {Case{false, 0xffffffff, 0xffff, 0xfffe0001, 0x10001, 0},
                 {true, uint32(-7), 2, uint32(-14), uint32(-3), 0xffff},
                 {false, 0x12345, 0, 0, 0, 0x2345},
                 {true, 0x80000000, 0xffff, 0, 0x80000000, 0}}) {
    auto result = [&](uint port, uint busyReads) {
      // This also starts an operation, which the wait lets finish. Writing the high byte again
      // starts the one that is timed.
      write16(port, c.right);
      wait(48);
      // Reads come 2, 8, 14... clocks after the write, unless work RAM is refreshed meanwhile.
      uint busy = 0;
      onCpu([&] {
        while (cpu.hcounter() > 200) cpu.idle();
        for (cpu.write(port + 1, c.right >> 8); cpu.read(0x482f) == 0x81;) busy++;
      });
      // Five busy reads, the last at clock 26, mean an end between clocks 26 and 32; seven mean
      // one between 38 and 44.
      EXPECT_EQ(busy, busyReads);
      return readLittle(read(0x4828, 4).data(), 4);
    };
    write(0x482e, c.isSigned);
    write(0x4820, {byte(c.left, 0), byte(c.left, 1), byte(c.left, 2), byte(c.left, 3)});
    EXPECT_EQ(result(0x4824, 5), c.product);
    EXPECT_EQ(result(0x4826, 7), c.quotient);
    EXPECT_EQ(read16(0x482c), c.remainder);
  }
}

TEST_F(Spc7110, BanksFollowTheSizeSelectAndRamItsEnable) {
  EXPECT_EQ(read(0x038123), prom[0x18123]);
  EXPECT_EQ(read(0xe12345), drom[0x012345]);
  // Bank 3 lies past the 3 MiB of data and mirrors megabyte 2, while bank 5 reads as zero until
  // the size select becomes 7.
  write(0x4831, {1, 3, 5, 2});
  EXPECT_EQ(read(0xd12345), drom[0x112345]);
  EXPECT_EQ(read(0xe12345), drom[0x212345]);
  EXPECT_EQ(read(0xf12345), 0);
  write(0x4834, 7);
  EXPECT_EQ(read(0xd12345), prom[0x12345]);
  EXPECT_EQ(read(0xf12345), drom[0x112345]);

  write(0x6000, 0x11);
  EXPECT_EQ(read(0x6000), 0);
  write(0x4830, 0x80);
  write(0x6001, 0x42);
  // The low byte is still 0xff, so the 0x11 written before RAM was enabled never arrived.
  EXPECT_EQ(read16(0x6000), 0x42ff);
}

TEST_F(Spc7110, ASpoiltStateStillDecodesWithinBounds) {
  for (uint8 fill : {0x00, 0xff}) {
    Bytes spoilt(0x3000, fill);
    // The offset is fixed here, so it must follow any change to the layout of the saved state.
    spoilt[0x2000 + 10] = 0x80;  // ready
    restore(spc7110, spoilt);
    read(0x4800, 64, 0);
  }
}

}  // namespace
}  // namespace Tests
