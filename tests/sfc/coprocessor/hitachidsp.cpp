/*
 * Runs small programs and DMAs on the emulated chip and watches them from the S-CPU's side of the
 * bus. The cx4 function writes the board, and the fixture starts DMAs through the chip's registers
 * and uses them to look at the chip's own bus. The chip catches up as a line begins, so tests wait
 * two lines before they read a result. Programs are either poked into the data RAM as bytes or
 * assembled into a ROM from instruction words, and most leave their answer in the first general
 * register.
 */
#include "sfc/coprocessor/hitachidsp/hitachidsp.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

#include "kesl/hash/sha256.hpp"
#include "tests/sfc/coprocessor/firmware/answers.hpp"
#include "tests/support/machine.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using SuperFamicom::hitachidsp;

constexpr uint DmaSource = 0x7f40, ProgramOffset = 0x7f49, Start = 0x7f4f, Status = 0x7f5e, Vectors = 0x7f60;
constexpr uint8 Running = 0x40, Halted = 0x02;
constexpr uint Line = 1364;

// A board with cartridge RAM has a battery for the data RAM too.
Folder cx4(const Bytes& rom, uint ramSize = 0, uint frequency = 0) {
  // The speed test below leaves the frequency at 0 and counts on 20 MHz.
  return game("  hitachidsp frequency=" + std::to_string(frequency) + R"(
    map address=00-3f,80-bf:6c00-6fff,7c00-7fff
    rom name=program.rom size=)" +
                  std::to_string(rom.size()) + R"(
      map address=00-3f,80-bf:8000-ffff mask=0x8000
    ram name=save.ram size=)" +
                  std::to_string(ramSize) + R"(
      map address=70-77:0000-7fff mask=0x8000
    drom name=cx4.data.rom size=0xc00
    dram name=cx4.data.ram size=0xc00)" +
                  (ramSize ? "" : " volatile") + R"(
      map address=00-3f,80-bf:6000-6bff,7000-7bff mask=0xf000
)",
              {{"program.rom", rom}, {"cx4.data.rom", built("programs/firmware/cx4.data.rom")}});
}

struct Cx4 : testing::Test, Machine {
  void startDma(uint source, uint length, uint target) {
    Bytes registers(8);
    // Source, length and target fill the eight registers as 3, 2 and 3 bytes: 0x008000, 4 and
    // 0x006100 become 00 80 00, 04 00, 00 61 00. The target's bank goes last because writing it
    // starts the transfer, which needs the other registers in place.
    writeLittle(registers.data(), 8, uint64(target) << 40 | uint64(length) << 24 | source);
    write(DmaSource, registers);
  }

  // Four bytes as the chip's own bus has them.
  Bytes seenByChip(uint address) {
    // The filler differs from the zeros of an empty bus, so a DMA that never ran is not mistaken
    // for one that read nothing.
    write(0x6000, Bytes(4, 0xee));
    startDma(address, 4, 0x6000);
    wait(2 * Line);
    return read(0x6000, 4);
  }

  const Bytes rom = pattern(0x180000);
};

TEST_F(Cx4, AProgramGetsItsSumAtOneInstructionAClock) {
  boot(cx4(program("sfc/coprocessor/hitachidsp")));
  run(1);
  EXPECT_EQ(ram16(0) | ram(2) << 16, cx4Sum());

  // 15,361 instructions at 20 MHz last 12.1 lines, and the S-CPU learns of the halt as the 13th ends.
  uint8 before = ram(3);
  run(5);
  // A frame has 262 lines and a round takes 13, which makes about 101 rounds in five frames. The
  // cast keeps the difference right when the byte counter wraps.
  EXPECT_NEAR(uint8(ram(3) - before), 5 * 262 / 13.0, 1);
  EXPECT_TRUE(continuesIdentically());
  interface.unload();
  EXPECT_TRUE(written.empty());
}

TEST_F(Cx4, RegistersKeepTheirOwnBitsAndResetSparesTheVectors) {
  bootIdle(cx4(rom));
  Bytes powered(0x13);
  powered[0x10] = 0x33;
  powered[0x12] = 1;
  // The bytes from 7f53 to 7f5f all read as the status, and a chip that has just been powered on
  // is halted.
  powered.resize(0x20, Halted);
  EXPECT_EQ(read(0x6f40, 0x20), powered);

  // The DMA asked for here has no length, and the program that starts is a jump to itself.
  write(0x7f40, {1, 2, 3, 0, 0, 6, 7, 8});
  write(0x6000, {0x00, 0x08});
  // The page register keeps 15 bits, 0x7fff, and a page has 512 bytes. The program is thus fetched
  // from 0x806200 + 0x7fff * 0x200, which wraps in 24 bits to 0x806000, where the jump was
  // written.
  write(0x7f48, {0xff, 0x00, 0x62, 0x80, 0xff, 0xff, 0xff, 0x00, 0xff, 0xff, 0xfe, 0xff});
  EXPECT_EQ(read(0xbf7f40, 0x14),
            (Bytes{1, 2, 3, 0, 0, 6, 7, 8, 1, 0x00, 0x62, 0x80, 3, 0xff, 0x7f, 0, 0x77, 1, 0, Running}));

  Bytes general = pattern(0x40);
  write(0x7fc0, general);
  // Sixteen registers of three bytes take 0x30 bytes, and the rest of the window reads as zero.
  // The write went through the mirror at 7fc0.
  std::fill(general.begin() + 0x30, general.end(), 0);
  EXPECT_EQ(read(0x7f80, 0x40), general);
  EXPECT_EQ(hitachidsp.regs.gpr[15], readLittle(&general[45], 3));
  write(Vectors, pattern(32, 1));
  EXPECT_EQ(read(0x7f3f), 0);

  interface.reset();
  EXPECT_EQ(read(0x7f40, 0x20), powered);
  EXPECT_EQ(read(Vectors, 32), pattern(32, 1));
  // Unlike the reset above, booting again clears the vectors.
  bootIdle(cx4(rom));
  EXPECT_EQ(read(Vectors, 0xa0), Bytes(0xa0));
}

TEST_F(Cx4, WhileItRunsTheRomIsHiddenAndNothingElseStarts) {
  bootIdle(cx4(rom));
  // While the chip runs, the vectors stand in for the ROM from ffe0 on, so this byte, ten after
  // the first, must appear at ffea.
  write(Vectors + 0x0a, 0x77);
  write(0x6000, {0x00, 0x08, 0x00, 0xfc});  // a jump to itself, then a halt
  write(ProgramOffset, {0x00, 0x60, 0x00});
  write(Start, 0);
  // Word 1 is the halt. If this second start were taken, the chip would stop and the status below
  // would not be Running.
  write(Start, 1);
  startDma(0x008000, 4, 0x006100);
  wait(2 * Line);
  EXPECT_EQ(read(Status), Running);
  EXPECT_EQ(read(0x6100, 4), Bytes(4));
  EXPECT_EQ(read(0x00ffea), 0x77);
  EXPECT_EQ(read(0x85ffea), 0x77);
  EXPECT_EQ(read(0x00ffdf), 0xfe);  // the idle loop's last byte

  // Clearing the high byte turns the jump into a word that does not branch, so the running program
  // goes on to the halt behind it.
  write(0x6001, 0x00);
  wait(2 * Line);
  EXPECT_EQ(read(Status), Halted);
  EXPECT_EQ(read(0x00ffea), rom[0x7fea]);
}

TEST_F(Cx4, ItsBusShowsTheBoardAndZeroElsewhere) {
  Folder folder = cx4(rom, 0x10000);
  Bytes saved = folder["save.ram"] = pattern(0x10000, 1);
  Bytes dataRAM = folder["cx4.data.ram"] = pattern(0xc00, 2);
  bootIdle(folder);
  EXPECT_EQ(seenByChip(0x818123), part(rom, 0x8123, 4));
  EXPECT_EQ(seenByChip(0x3ffffc), part(rom, 0x17fffc, 4));
  // Bank 73 gives 3 * 0x8000 + 0x1234 = 0x19234, which wraps in 64 KiB to 0x9234.
  EXPECT_EQ(seenByChip(0x731234), part(saved, 0x9234, 4));
  EXPECT_EQ(seenByChip(0xbf7bfe), (Bytes{dataRAM[0xbfe], dataRAM[0xbff], 0, 0}));
  EXPECT_EQ(seenByChip(0x006f50), (Bytes{0x33, 0, 1, Halted}));
  for (uint address : {0x000000, 0x408000, 0x708000, 0x780000, 0xf00000})
    EXPECT_EQ(seenByChip(address), Bytes(4)) << address;

  for (uint target : {0x710010, 0x018000, 0x007f80}) {
    startDma(0x008000, 3, target);
    wait(2 * Line);
    // The chip moves three bytes and the S-CPU adds the fourth, so one read checks both ways in.
    // The ROM must take neither.
    write(target + 3, 0x5a);
  }
  Bytes moved{rom[0], rom[1], rom[2], 0x5a};
  EXPECT_EQ(read(0x730010, 4), moved);
  EXPECT_EQ(read(0x7f80, 4), moved);
  EXPECT_EQ(read(0x018000, 4), part(rom, 0x8000, 4));

  interface.unload();
  std::ranges::copy(moved, &saved[0x8010]);
  // The probes use the first four bytes of the data RAM as their target, and the last of them left
  // zeros there.
  std::fill_n(dataRAM.begin(), 4, 0);
  EXPECT_EQ(folders[1]["save.ram"], saved);
  EXPECT_EQ(folders[1]["cx4.data.ram"], dataRAM);

  bootIdle(cx4(rom));
  EXPECT_EQ(read(0x700000), 0);
  EXPECT_EQ(read(0x6bff), 0);
}

// Words of the programs below, which the chip runs from the ROM at 00:8000 and on.
constexpr uint16 loadImmediate(uint8 value) { return 0x6400 | value; }
constexpr uint16 addImmediate(uint8 value) { return 0x8400 | value; }
constexpr uint16 jumpTo(uint8 word) { return 0x0800 | word; }
constexpr uint16 farPage(uint8 page) { return 0x7c00 | page; }
constexpr uint16 callFar(uint8 word) { return 0x2a00 | word; }
constexpr uint16 StoreR0 = 0xe060, Halt = 0xfc00, Return = 0x3c00, SkipUnlessCarry = 0x2500;

// Lays out words one after the other, low byte first; the exchange hands over the current offset
// and steps it by two.
void place(Bytes& programs, uint offset, std::initializer_list<uint16> words) {
  for (uint16 word : words) writeLittle(&programs[std::exchange(offset, offset + 2)], 2, word);
}

TEST_F(Cx4, EachInstructionIsFetchedFromTheProgramOffsetOfTheMoment) {
  Bytes programs(0x10000);
  auto place = [&](uint offset, std::initializer_list<uint16> words) {
    Tests::place(programs, offset, words);
  };
  place(0x0000, {loadImmediate(1), StoreR0, jumpTo(2)});
  place(0x8000, {loadImmediate(2), StoreR0, addImmediate(4), StoreR0, Halt});
  // The chip's addresses 00:8000 and 01:8000 are offsets 0 and 0x8000 in the ROM, where the two
  // programs lie.
  const Bytes first{0x00, 0x80, 0x00}, second{0x00, 0x80, 0x01};

  // A DMA on the chip's own bus moves the offset before the program starts.
  bootIdle(cx4(programs));
  write(ProgramOffset, first);
  write(0x6000, second);
  startDma(0x006000, 3, ProgramOffset);
  write(Start, 0);
  wait(2 * Line);
  EXPECT_EQ(read(Status), Halted);
  EXPECT_EQ(read(0x7f80, 3), (Bytes{6, 0, 0}));

  // Moved in the middle of a page, it takes the next word from the other program.
  write(ProgramOffset, first);
  write(Start, 0);
  wait(2 * Line);
  EXPECT_EQ(read(Status), Running);
  EXPECT_EQ(read(0x7f80, 3), (Bytes{1, 0, 0}));
  // The first program has stored 1 and circles at word 2. That word now comes from the second
  // program, which adds 4 and stores 5.
  write(ProgramOffset, second);
  wait(2 * Line);
  EXPECT_EQ(read(Status), Halted);
  EXPECT_EQ(read(0x7f80, 3), (Bytes{5, 0, 0}));
}

// A page of 256 words runs from the ROM as a whole until the program leaves it.
TEST_F(Cx4, TheProgramLeavesItsPageByAFarCallAReturnOrASkip) {
  Bytes programs(0x10000);
  // The call goes to word 0 of page 1, at byte 0x200. It adds 2 to the 1 loaded here, and the
  // return must find its way back to the store in page 0.
  place(programs, 0x0000, {farPage(1), loadImmediate(1), callFar(0), StoreR0, Halt});
  place(programs, 0x0200, {addImmediate(2), Return});
  // A skip from the last word but one passes over the last word, into the next page.
  place(programs, 0x1000, {loadImmediate(1), jumpTo(254)});
  // The load leaves carry clear, so the halt in word 255 is skipped and the next page adds 4 to 1.
  // Without the skip, the register would still hold the 3 from the first program.
  place(programs, 0x1000 + 2 * 254, {SkipUnlessCarry, Halt, addImmediate(4), StoreR0, Halt});

  bootIdle(cx4(programs));
  write(ProgramOffset, {0x00, 0x80, 0x00});
  write(Start, 0);
  wait(2 * Line);
  EXPECT_EQ(read(Status), Halted);
  EXPECT_EQ(read(0x7f80, 3), (Bytes{3, 0, 0}));

  write(ProgramOffset, {0x00, 0x90, 0x00});
  write(Start, 0);
  wait(2 * Line);
  EXPECT_EQ(read(Status), Halted);
  EXPECT_EQ(read(0x7f80, 3), (Bytes{5, 0, 0}));
}

TEST_F(Cx4, ADmaByteTakesTwoClocks) {
  bootIdle(cx4(Bytes(0x8000, 0xff)));
  startDma(0x008000, 0xc00, 0x006000);
  wait(2 * Line);
  // The chip catches up as a line begins.
  auto moved = [] { return std::ranges::count(hitachidsp.dataRAM, 0xff); };
  // Counting starts partway through a line, and the loop then waits for the next batch, so the
  // difference is what one line moves: 1364 clocks of the console are about 1270 of the chip, or
  // 635 bytes.
  auto before = moved();
  wait(Line - 100);
  while (moved() == before) wait(6);
  EXPECT_NEAR(moved() - before, Line * 20e6 / 21'477'272 / 2, 6);
}

TEST_F(Cx4, AStateDuringTheLongestDmaAtTheSlowestRateKeepsTime) {
  // The rate cannot be a literal 1 Hz, as 65,535 bytes at two clocks each have to be done within
  // the 31 frames that follow.
  bootIdle(cx4(rom, 0, 1));
  startDma(0x008000, 0xffff, 0x400000);
  run(1);
  EXPECT_TRUE(continuesIdentically());
  run(30);
  EXPECT_EQ(seenByChip(0x008000), part(rom, 0, 4));
}

TEST_F(Cx4, AStateCannotAskForALongerDmaThanTheRegistersCan) {
  bootIdle(cx4(rom));
  const Bytes length{0xcd, 0xab, 0, 0};
  write16(DmaSource + 3, 0xabcd);
  Bytes sound = stateOf(hitachidsp), spoilt = sound;
  // The state keeps the length in four bytes although the registers hold two, and 0xabcd is there
  // to make it easy to find. Setting the third byte asks for 0xffabcd, which restoring must cut
  // back to 0xabcd.
  auto field = std::search(spoilt.begin(), spoilt.end(), length.begin(), length.end());
  ASSERT_NE(field, spoilt.end());
  field[2] = 0xff;
  restore(hitachidsp, spoilt);
  EXPECT_EQ(stateOf(hitachidsp), sound);
}

TEST_F(Cx4, TheFirmwareIsRequiredAndPartOfTheGamesIdentity) {
  Folder folder = cx4(pattern(0x8000));
  ASSERT_TRUE(load(folder));
  Hash::SHA256 sha256;
  // The order counts: the hash runs over the program first and the chip's data ROM after it.
  for (auto name : {"program.rom", "cx4.data.rom"}) sha256.input(folder[name].data(), folder[name].size());
  EXPECT_STREQ(interface.sha256().data(), sha256.digest().data());
  folder.erase("cx4.data.rom");
  EXPECT_FALSE(load(folder));
}

}  // namespace
}  // namespace Tests
