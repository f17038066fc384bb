#include "sfc/coprocessor/sa1/sa1.hpp"

#include <gtest/gtest.h>

#include "kesl/hash/sha256.hpp"
#include "sfc/cpu/cpu.hpp"
#include "tests/support/machine.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;
using SuperFamicom::sa1;

// clang-format off
enum : uint {
  CCNT = 0x2200, SIE, SIC, CRV, CNV = 0x2205, CIV = 0x2207, SCNT = 0x2209, CIE, CIC, SNV, SIV = 0x220e,
  TMC = 0x2210, CTR, HCNT, VCNT = 0x2214, CXB = 0x2220, BMAPS = 0x2224, BMAP,
  DCNT = 0x2230, CDMA, SDA, DDA = 0x2235, DTC = 0x2238, BBF = 0x223f, BRF,
  MCNT = 0x2250, MA, MB = 0x2253, VBD = 0x2258, VDA,
  SFR = 0x2300, CFR, HCR, VCR = 0x2304, MR = 0x2306, VDP = 0x230c,
  IRAM = 0x3000, BWRAM = 0x400000, Megabyte = 0x100000,
};
// clang-format on

// A character in the S-PPU's format.
Bytes character(uint planes, std::function<uint(uint x, uint y)> pixel) {
  Bytes bytes;
  for (uint pair = 0; pair < planes; pair += 2) {
    for (uint y = 0; y < 8; y++) {
      for (uint plane : {pair, pair + 1}) {
        uint8 row = 0;
        for (uint x = 0; x < 8; x++) row = row << 1 | bit(pixel(x, y), plane);
        bytes.push_back(row);
      }
    }
  }
  return bytes;
}

struct SA1 : testing::Test, Machine {
  Folder cartridge(uint iramSize = 0x800, const char* region = "ntsc") const {
    auto size = [](uint bytes) { return " size=" + std::to_string(bytes); };
    // clang-format off
    return game("  sa1\n"
                "    map address=00-3f,80-bf:2200-23ff\n"
                "    rom name=program.rom" + size(rom.size()) + "\n"
                "      map address=00-3f,80-bf:8000-ffff mask=0x408000\n"
                "      map address=c0-ff:0000-ffff\n"
                "    bwram name=save.ram" + size(bwram.size()) + "\n"
                "      map address=00-3f,80-bf:6000-7fff size=0x2000\n"
                "      map address=40-4f:0000-ffff\n"
                "    iram id=internal" + size(iramSize) + " volatile\n"
                "      map address=00-3f,80-bf:3000-37ff size=0x800\n",
                {{"program.rom", rom}, {"save.ram", bwram}}, region);
    // clang-format on
  }

  // The monitor's variables and entry points.
  enum : uint { Address = IRAM, Data = IRAM + 3, Request, Dots, Irqs, Nmis, Causes, Monitor = IRAM + 0x700 };

  void bootMonitor() {
    bootIdle(cartridge());
    write(Monitor, part(program("sfc/coprocessor/sa1-monitor"), 0, 0x80));
    write16(CRV, Monitor);
    write16(CIV, Monitor + 2);
    write16(CNV, Monitor + 4);
    write(CCNT, 0x00);
  }

  uint8 ask(uint8 request, uint address, uint8 data) {
    write(Address, {byte(address, 0), byte(address, 1), byte(address, 2), data, request});
    wait(200);
    EXPECT_EQ(read(Request), 0);
    return read(Data);
  }

  // On the SA-1's bus.
  uint8 peek(uint address) { return ask(1, address, 0); }
  void poke(uint address, uint8 data) { ask(2, address, data); }

  void write24(uint port, uint value) { write(port, {byte(value, 0), byte(value, 1), byte(value, 2)}); }

  void transfer(uint8 control, uint source, uint target, uint16 count) {
    write(DCNT, 0x80 | control);
    write24(SDA, source);
    write16(DTC, count);
    write24(DDA, target);
  }

  Bytes rom = pattern(0x10000);
  Bytes bwram = pattern(0x40000, 77);
};

TEST_F(SA1, TheProcessorsExchangeInterruptsAndConvertedCharacters) {
  rom = program("sfc/coprocessor/sa1");
  boot(cartridge());
  run(2);
  for (uint number = 0; number < 16; number++) {
    for (uint column = 0; column < 2; column++) {
      Bytes copied;
      for (uint index = 0; index < 32; index++)
        copied.push_back(ram(0x400 + number * 64 + column * 32 + index));
      EXPECT_EQ(copied, character(4, [&](uint x, uint y) { return (y * 16 + column * 8 + x) * number / 8; }));
    }
  }
  EXPECT_EQ(pixel(256, 240), 0x00ff00u);

  uint rounds = ram16(0);
  for (uint attempt = 0; attempt < 4; attempt++) EXPECT_TRUE(continuesIdentically(1));
  EXPECT_GT(ram16(0), rounds + 100);
}

TEST_F(SA1, EachQuarterOfTheRomAreaHasItsBankRegister) {
  rom = pattern(7 * Megabyte);
  bootMonitor();
  auto expectOffset = [&](uint address, uint offset) {
    EXPECT_EQ(read(address, 4), part(rom, offset, 4)) << std::hex << address;
    EXPECT_EQ(peek(address), rom[offset]) << std::hex << address;
  };
  expectOffset(0x108001, 0x080001);
  expectOffset(0xbffff0, 0x3ffff0);
  expectOffset(0xe12345, 0x212345);

  write(CXB, {0x83, 0x05, 0xfc, 0x87});
  expectOffset(0x008000, 0x300000);
  expectOffset(0xc00000, 0x300000);
  expectOffset(0x208000, 0x100000);  // without bit 7, only the upper banks follow
  expectOffset(0xd00000, 0x500000);
  expectOffset(0x818000, 0x408000);
  expectOffset(0xf00010, 0x600010);  // the eighth megabyte mirrors the seventh

  write(0xc00000, ~rom[0x300000]);
  poke(0xc00000, ~rom[0x300000]);
  expectOffset(0xc00000, 0x300000);
}

TEST_F(SA1, TheNativeVectorsOfBankZeroCanBeReplaced) {
  bootIdle(cartridge());
  write(SNV, {1, 2, 3, 4});
  write(SCNT, 0x10);
  EXPECT_EQ(read(0x00ffea, 6), (Bytes{1, 2, rom[0x7fec], rom[0x7fed], rom[0x7fee], rom[0x7fef]}));
  write(SCNT, 0x45);
  EXPECT_EQ(read(0x00ffea, 6), (Bytes{rom[0x7fea], rom[0x7feb], rom[0x7fec], rom[0x7fed], 3, 4}));
  EXPECT_EQ(read(0x80ffee, 2), part(rom, 0x7fee, 2));
  EXPECT_EQ(read(SFR), 0x45);
  EXPECT_EQ(read(CCNT), 0x45) << "only the low byte is decoded";
}

TEST_F(SA1, ARestoredStateBringsItsBanksAndVectorsBack) {
  rom = pattern(2 * Megabyte);
  bootIdle(cartridge());
  write(CXB, {0x81, 0x80, 0x82, 0x83});
  write(SNV, {1, 2});
  write(SCNT, 0x10);
  Bytes state = stateOf(sa1);

  bootIdle(cartridge());
  EXPECT_EQ(read(0x008000), rom[0]);
  restore(sa1, state);
  EXPECT_EQ(read(0x008000), rom[Megabyte]);
  EXPECT_EQ(read(0x00ffea, 3), (Bytes{1, 2, rom[Megabyte + 0x7fec]}));
}

TEST_F(SA1, EachProcessorHasItsOwnWindowOntoBwram) {
  bwram = pattern(Megabyte);
  bootMonitor();
  write(BMAPS, {0xe3, 0x65});
  EXPECT_EQ(read(0x806010), bwram[3 * 0x2000 + 0x10]);
  EXPECT_EQ(peek(0x006010), bwram[5 * 0x2000 + 0x10]);
  EXPECT_EQ(peek(0x4f1234), bwram[0xf1234]);

  write(0x007fff, 0x11);
  poke(0xbf6000, 0x22);
  poke(0x412345, 0x33);
  poke(0x800400, 0x44);
  EXPECT_EQ(peek(BWRAM + 0x7fff), 0x11);
  EXPECT_EQ(read(BWRAM + 0xa000), 0x22);
  EXPECT_EQ(read(0x412345), 0x33);
  EXPECT_EQ(read(IRAM + 0x400), 0x44);
}

TEST_F(SA1, TheBitmapViewGivesEachPixelAnAddress) {
  bwram.assign(Megabyte / 2, 0);
  bootMonitor();
  write(BMAP, 0x80 | 0x60);
  poke(0x6003, 0xfa);
  poke(0x6c0002, 0x05);
  EXPECT_EQ(read(BWRAM + 0x60001), 0xa5);
  EXPECT_EQ(peek(0x6002), 0x05);

  write(BBF, 0x80);
  write(BWRAM + 1, 0xff);
  poke(0x600005, 0xfd);
  EXPECT_EQ(read(BWRAM + 1), 0xf7);
  EXPECT_EQ(peek(0x600005), 0x01);
}

TEST_F(SA1, OnlyBwramTakesASecondTick) {
  bootMonitor();
  auto dots = [&](uint address) { return peek(address), read(Dots); };
  // Two reads of six cycles and one of four, at two cycles a dot.
  for (uint address : {0x000100, 0x003100, 0x00230e, 0x008000, 0xc00000, 0x500000})
    EXPECT_EQ(dots(address), 8);
  for (uint address : {0x006000, 0xbf7fff, 0x400000, 0x6fffff}) EXPECT_EQ(dots(address), 9);
}

TEST_F(SA1, SmallAndOddMemoriesAreMirroredAndMissingOnesAreOpen) {
  bwram = pattern(0x6000);
  bootMonitor();
  EXPECT_EQ(read(0x4f2000), bwram[0x2000]);
  EXPECT_EQ(read(0x4f6001), bwram[0x4001]);
  EXPECT_EQ(peek(0x402000), bwram[0x2000]);
  EXPECT_EQ(peek(0x60c000), bwram[0x4000] & 15);

  rom = bwram = {};
  bootIdle(cartridge(0));
  written.clear();
  for (uint address : {0x003000, 0x006000, 0x400000, 0xc00000}) {
    onCpu([&] {
      cpu.write(address, 0x5a);
      cpu.write(0x7e0000, 0xc3);
      EXPECT_EQ(cpu.read(address), 0xc3) << std::hex << address;
    });
  }
  transfer(0x06, 0, BWRAM, 0x1000);
  transfer(0x30, BWRAM, 0, 0);
  read(BWRAM, 64);
  write(CCNT, 0x00);
  run();
  interface.unload();
  EXPECT_TRUE(written.empty());
}

TEST_F(SA1, WaitAndResetHoldTheProcessor) {
  bootMonitor();
  for (uint8 hold : {0x40, 0x20}) {
    write(CCNT, hold);
    write(Request, 1);
    wait(1000);
    EXPECT_EQ(read(Request), 1);
    write(CCNT, 0x00);
    wait(1000);
    EXPECT_EQ(read(Request), 0);
  }

  // The SA-1 holds itself at once: the store that clears the request never comes.
  write(Address, {byte(CCNT, 0), byte(CCNT, 1), 0x00, 0x40, 2});
  wait(1000);
  EXPECT_EQ(read(Request), 2);
  write(CCNT, 0x00);
  wait(1000);
  EXPECT_EQ(read(Request), 0);
}

TEST_F(SA1, EachSourceInterruptsTheSa1Once) {
  bootMonitor();
  auto expect = [&](uint8 irqs, uint8 nmis, uint8 causes) {
    wait(3000);
    EXPECT_EQ(read(Irqs, 3), (Bytes{irqs, nmis, causes}));
  };
  write(CIC, 0xf0);
  write(CCNT, 0x89);
  expect(0, 0, 0x00);
  write(CIE, 0xf0);
  expect(1, 0, 0x89);

  write(CCNT, 0x10);
  expect(1, 1, 0x89);
  write(CIC, 0xf0);

  transfer(0x00, 0x008000, 0x400, 0);
  expect(2, 1, 0x20);

  write(CTR, 0);
  write16(VCNT, 1);
  write(TMC, 0x02);
  expect(3, 1, 0x40);
}

TEST_F(SA1, TheSCpusIrqLineStaysHighUntilBothFlagsAreCleared) {
  bootMonitor();
  poke(SCNT, 0x80);
  EXPECT_FALSE(cpu.r.irq);
  write(SIE, 0xa0);
  EXPECT_TRUE(cpu.r.irq);
  transfer(0x30, BWRAM, 0x400, 0);
  EXPECT_EQ(read(SFR), 0xa0);
  write(SIC, 0x80);
  EXPECT_TRUE(cpu.r.irq);
  write(SIC, 0x20);
  EXPECT_FALSE(cpu.r.irq);

  poke(SCNT, 0x80);
  EXPECT_TRUE(cpu.r.irq);
  interface.reset();
  EXPECT_FALSE(cpu.r.irq);
}

// The SA-1 is held in reset throughout: its timer runs regardless.
TEST_F(SA1, TheTimerFiresAtItsPositionAndAgainEveryPeriod) {
  struct Case {
    const char* region;
    uint8 control;
    uint first, period;  // in clocks, for dot 100 and line 10
  };
  for (auto [region, control, first, period] : {Case{"ntsc", 0x01, 400, 1364},
                                                {"ntsc", 0x02, 10 * 1364, 262 * 1364},
                                                {"pal", 0x03, 10 * 1364 + 400, 312 * 1364},
                                                {"ntsc", 0x83, 10 * 2048 + 400, 512 * 2048}}) {
    bootIdle(cartridge(0x800, region));
    write(HCNT, {100, 0, 10, 0});
    write(TMC, {control, 0});

    // The S-CPU's beam counter is the stopwatch; it is read often enough to see every line go by.
    std::vector<uint> times;
    onCpu([&] {
      cpu.write(CTR, 0);
      cpu.write(CIC, 0x40);
      for (uint clocks = 0, before = cpu.hcounter(); times.size() < 2 && clocks < 2'000'000;) {
        bool fired = cpu.read(CFR) & 0x40;
        clocks += (cpu.hcounter() + 1364 - before) % 1364;
        before = cpu.hcounter();
        if (fired) times.push_back(clocks), cpu.write(CIC, 0x40);
      }
    });
    ASSERT_EQ(times.size(), 2u) << +control;
    constexpr uint Refresh = 40, Poll = 10;
    EXPECT_NEAR(times[0], first, Refresh + Poll) << +control;
    EXPECT_NEAR(times[1], first + period, Refresh + Poll) << +control;
  }
}

// A program that never leaves ROM lets long stretches of the SA-1's time pass unseen; the timer must still
// fire on every line, where it should, and a state saved in such a stretch must lose none of it. A program
// that waits for the timer in WAI spends the same stretches polling, and must see each interrupt as soon.
TEST_F(SA1, TheTimerKeepsTimeWhileTheSa1RunsInRom) {
  for (const char* name : {"sfc/coprocessor/sa1-timer", "sfc/coprocessor/sa1-timer-wait"}) {
    rom = program(name);
    boot(cartridge());
    run(2);
    constexpr uint Count = 0, Position = 2, Frames = 10, LinesPerFrame = 262;  // in I-RAM
    auto read16 = [](uint offset) { return sa1.iram.read(offset, 0) | sa1.iram.read(offset + 1, 0) << 8; };
    uint before = read16(Count);
    run(Frames);
    // The S-PPU's frames are a few clocks short of 262 full lines on every other frame.
    EXPECT_NEAR(read16(Count) - before, Frames * LinesPerFrame, 1) << name;
    // After the match at dot 100 come the one to three cycles of BRA that are left when the interrupt is
    // seen, six of the entry, three of PHA and four of LDA HCR, whose last latches the counter: 14 to 16
    // cycles of two clocks, with four clocks a dot. WAI leaves two cycles after its poll, in their place.
    uint position = read16(Position);
    EXPECT_GE(position, (100 * 4 + 14 * 2) / 4) << name;
    EXPECT_LE(position, (100 * 4 + 16 * 2) / 4) << name;
    EXPECT_TRUE(continuesIdentically(2)) << name;
  }
}

// The S-CPU watches the count and the beam. However far the SA-1 could run on unseen between the S-CPU's
// reads, each read must find the count of its own moment. An SA-1 that ran on would be up to 28 counts
// ahead; the S-CPU's refresh, when it falls between a read and the look at the beam, makes 2 or 3 too few.
TEST_F(SA1, TheSCpuSeesEveryStoreOfTheSa1AtItsMoment) {
  rom = program("sfc/coprocessor/sa1-counter");
  bootIdle(cartridge());
  write16(CRV, 0x8000);
  write(CCNT, 0x00);
  constexpr uint ClocksPerCount = 9 * 2;
  onCpu([&] {
    uint8 first = cpu.read(IRAM);
    for (uint clocks = 0, before = cpu.hcounter(), reads = 0; reads < 1000; reads++) {
      // Gaps of every length from none to a few hundred clocks, so that reads fall throughout the stretches.
      for (uint gap = reads * 7 % 61; gap--;) cpu.idle();
      uint8 count = cpu.read(IRAM);
      clocks += (cpu.hcounter() + 1364 - before) % 1364;
      before = cpu.hcounter();
      int lead = int8(count - first - clocks / ClocksPerCount);
      ASSERT_LE(lead, 1) << reads;
      ASSERT_GE(lead, -3) << reads;
    }
  });
  EXPECT_TRUE(continuesIdentically(2));
}

TEST_F(SA1, ReadingHcrLatchesBothCounters) {
  bootIdle(cartridge());
  write(TMC, {0x80, 0});
  wait(300 * 2048);
  Bytes latched = read(HCR, 4);
  EXPECT_NEAR(readLittle(&latched[2], 2), 300 * 1364 / 1324, 1) << "DRAM refresh comes on top of the wait";
  wait(5000);
  EXPECT_EQ(read(HCR + 1, 3), part(latched, 1, 3));
}

TEST_F(SA1, Arithmetic) {
  bootIdle(cartridge());
  // MR with the overflow flag's byte above it.
  auto operate = [&](maybe<uint16> a, uint16 b) {
    if (a) write16(MA, *a);
    write16(MB, b);
    return readLittle(read(MR, 6).data(), 6);
  };
  EXPECT_EQ(operate(0xffff, 2), 0x00'fffffffffeu);
  EXPECT_EQ(operate({}, 0x8000), 0x00'0000008000u) << "MA is kept";

  write(MCNT, 0x01);
  EXPECT_EQ(operate(7, 2), 0x00'0000010003u);
  EXPECT_EQ(operate({}, 2), 0u) << "MA is cleared";
  EXPECT_EQ(operate(0xfff6, 4), 0x00'fffffefffeu);
  EXPECT_EQ(operate(0x7fff, 0xffff), 0x00'007fff0000u) << "the divisor is unsigned";
  EXPECT_EQ(operate(7, 0), 0u);

  operate(9, 2);
  write(MCNT, 0x02);
  for (uint64 count = 1; count <= 5; count++) EXPECT_EQ(operate(0x8000, 0x8000), count << 30);
  write(MCNT, 0x03);
  EXPECT_EQ(operate(3, 0xffff), 0x80'fffffffffdu);
}

TEST_F(SA1, TheBitReaderAdvancesOnReadingOrOnWritingItsCount) {
  bootIdle(cartridge());
  Bytes iram = pattern(16, 5);
  write(IRAM + 0x100, iram);
  for (auto [address, bytes] : {std::pair{0x018010, &rom[0x8010]},
                                {0xc00123, &rom[0x123]},
                                {0x410000, &bwram[0x10000]},
                                {0x006000, &bwram[0x6000]},
                                {0x000100, &iram[0]}}) {
    uint64 stream = readLittle(bytes, 8);
    write(VBD, 0x85);
    write24(VDA, address);
    for (uint position : {0, 5, 10}) EXPECT_EQ(read16(VDP), uint16(stream >> position));
    write(VBD, 0x03);
    for (uint position : {18, 18}) EXPECT_EQ(read16(VDP), uint16(stream >> position));
    write(VBD, 0x00);
    EXPECT_EQ(read16(VDP), uint16(stream >> 34));
  }
}

TEST_F(SA1, DmaCopiesBetweenDifferentMemories) {
  bootMonitor();
  transfer(0x00, 0x018000, 0x3400, 8);
  EXPECT_EQ(read(IRAM + 0x400, 8), part(rom, 0x8000, 8));
  EXPECT_EQ(read(IRAM + 0x408), 0);
  transfer(0x06, 0x000400, 0x41fffc, 8);
  EXPECT_EQ(read(0x41fffc, 8), part(rom, 0x8000, 8));
  write(BMAP, 0x02);
  transfer(0x01, 0x006000, 0x0500, 8);
  EXPECT_EQ(read(IRAM + 0x500, 8), part(bwram, 0x4000, 8));

  // Within BW-RAM nothing moves but the addresses; the SA-1 starts the next transfer from where they stand.
  transfer(0x05, 0x400100, 0x400200, 8);
  EXPECT_EQ(read(0x400200, 8), part(bwram, 0x200, 8));
  write(DCNT, 0x81);
  write16(DTC, 4);
  poke(DDA + 1, 0x06);
  EXPECT_EQ(read(IRAM + 0x608, 4), part(bwram, 0x108, 4));

  // A source outside the ROM leaves the SA-1's open bus: the byte that started the transfer.
  write(DCNT, 0x80);
  write16(DTC, 2);
  poke(DDA + 1, 0x02);
  EXPECT_EQ(read(IRAM + 0x20c, 3), (Bytes{2, 2, 0}));
}

TEST_F(SA1, Type1ConversionServesABitmapAsCharacters) {
  bootIdle(cartridge());
  constexpr uint Bitmap = 0x2000;
  for (uint8 format : {0x00, 0x09, 0x16, 0x1f}) {
    uint columns = 1 << std::min(format >> 2, 5), planes = 8 >> std::min(format & 3, 2);
    write(CDMA, format);
    transfer(0x30, BWRAM + Bitmap, IRAM + 0x100, 0);
    for (uint number : {0u, columns - 1, 2 * columns + columns / 2}) {
      auto pixel = [&](uint x, uint y) {
        uint position = ((number / columns * 8 + y) * columns * 8 + number % columns * 8 + x) * planes;
        return bwram[Bitmap + position / 8] >> position % 8;
      };
      EXPECT_EQ(read(BWRAM + Bitmap + number * 8 * planes, 8 * planes), character(planes, pixel)) << +format;
    }
    write(CDMA, 0x80);
    EXPECT_EQ(read(BWRAM + Bitmap, 8), part(bwram, Bitmap, 8));
  }
}

TEST_F(SA1, Type2ConversionFillsAPairOfCharactersRowByRow) {
  bootIdle(cartridge());
  for (uint depth = 0; depth < 3; depth++) {
    uint planes = 8 >> depth;
    write(DCNT, {0x00, uint8(depth)});
    transfer(0x20, 0, 0x011f, 0);
    Bytes pixels = pattern(17 * 8, depth);
    for (uint row = 0; row < 17; row++) write(BRF + row % 2 * 8, part(pixels, row * 8, 8));

    auto first = [&](uint x, uint y) { return pixels[(y ? y : 16) * 8 + x]; };  // row 17 starts over
    auto second = [&](uint x, uint y) { return pixels[(8 + y) * 8 + x]; };
    EXPECT_EQ(read(IRAM + 0x100, 8 * planes), character(planes, first));
    EXPECT_EQ(read(IRAM + 0x100 + 8 * planes, 8 * planes), character(planes, second));
  }
}

TEST_F(SA1, BwramOutlastsAResetAndAnUnloadButIramDoesNot) {
  bootIdle(cartridge());
  EXPECT_EQ(interface.sha256(), Hash::SHA256(rom.data(), rom.size()).digest());
  write(BWRAM + 5, bwram[5] = 0x42);
  write(IRAM, 0x42);
  interface.reset();
  EXPECT_EQ(read(IRAM), 0);
  interface.unload();
  EXPECT_EQ(written, std::set<std::string>{"save.ram"});
  EXPECT_EQ(folders[1]["save.ram"], bwram);
}

TEST_F(SA1, AStoppedProcessorCanBeSavedAndStaysStopped) {
  bootIdle(cartridge());
  write(IRAM, {0xdb, 0xe6, 0x10});  // stp; inc $10
  write(CCNT, 0x00);
  EXPECT_TRUE(continuesIdentically(1));
  EXPECT_EQ(read(IRAM + 0x10), 0);
}

TEST_F(SA1, AStateOfAllOnesIsHarmless) {
  bootIdle(cartridge());
  constexpr uint Registers = 147;
  ASSERT_EQ(stateSize(sa1), 32 + 48 + 0x800 + bwram.size() + Registers);

  // The SA-1 is the last unit with anything to save.
  Bytes state = saveState();
  std::fill(state.end() - Registers, state.end(), 0xff);
  ASSERT_TRUE(loadState(state));
  read(BWRAM, 64);
  read(VDP, 2);
  read(0xc00000);
  write(DCNT, 0xa0);
  write(BRF + 7, 0);
  write(CCNT, 0x00);
  run();
}

}  // namespace
}  // namespace Tests
