/*
 * Runs small GSU routines on an emulated Super FX board and checks registers, bus sharing, the
 * code cache, timing, plotting, memory mirrors and saved states. Most tests call start(), which
 * lays the assembled routines over a patterned ROM and grants both buses, then pass arguments in
 * R0 to R15 and either wait for the STOP with call() or write R15 and watch the chip while it
 * runs. Where the S-CPU cannot write, as in ROM, tests change the chip's memory directly. One test
 * boots a whole demo instead and recognises its picture on the screen.
 */
#include "sfc/coprocessor/superfx/superfx.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "kesl/hash/sha256.hpp"
#include "sfc/cpu/cpu.hpp"
#include "tests/support/machine.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;
using SuperFamicom::superfx;

// General registers lie two bytes apart from 0x3000, so R15 is at 0x3000 + 15 * 2 = 0x301e.
enum Port : uint {
  R15 = 0x301e,
  SFR = 0x3030,
  PBR = 0x3034,
  ROMBR = 0x3036,
  CFGR = 0x3037,
  SCBR = 0x3038,
  CLSR = 0x3039,
  SCMR = 0x303a,
  VCR = 0x303b,
  RAMBR = 0x303c,
  CBR = 0x303e,
  Cache = 0x3100,
};

// Bits in the low byte of SFR: the GSU is running, and a read of the ROM is under way.
constexpr uint8 Go = 0x20, Reading = 0x40;
// Bits of SCMR that grant the RAM and the ROM to the GSU.
constexpr uint8 RAN = 0x08, RON = 0x10;
// Bits that plot() hands to its routine in R3; they can be combined.
enum Option : uint8 { Opaque = 1, Dither = 2, HighNibble = 4, FreezeHigh = 8, Objects = 16 };

// Those of superfx-routines.s.
enum Routine : uint {
  // The order must be that of the routines in the assembly source, because entry() turns the
  // number into an address.
  Double,
  ReadROM,
  Exchange,
  Plot,
  ReadPixel,
  Idle,
  Stream,
  StoreAndLoad,
  Store,
  Multiply,
  PlotRows,
  PlotDiagonal,
  ReadPixels,
  LongJump,
  LongLoop,
  StreamAhead,
  LeaveCache,
  Prefixes,
};

// Routines start 0x40 bytes apart: Plot is number 3, so it begins at 0x8000 + 3 * 0x40 = 0x80c0.
constexpr uint16 entry(Routine routine) { return 0x8000 + routine * 0x40; }

Folder board(const Bytes& rom, uint ramSize) {
  std::string text = "  superfx\n    map address=00-3f,80-bf:3000-34ff\n";
  text += "    rom name=program.rom size=" + std::to_string(rom.size()) + "\n";
  text += "      map address=00-3f,80-bf:8000-ffff mask=0x8000\n      map address=40-5f,c0-df:0000-ffff\n";
  // A size of 0 leaves the RAM off the board altogether. Otherwise it starts zeroed, which the GSU
  // would run as STOP.
  if (ramSize) {
    text += "    ram name=save.ram size=" + std::to_string(ramSize) + "\n";
    text += "      map address=00-3f,80-bf:6000-7fff size=0x2000\n      map address=70-71,f0-f1:0000-ffff\n";
  }
  return game(text, {{"program.rom", rom}, {"save.ram", Bytes(ramSize)}});
}

// Three bytes without padding, since plot() copies a whole array of these into the ROM for the
// routine to read.
struct Pixel {
  uint8 x, y, color;
};

struct SuperFX : testing::Test, Machine {
  void start(uint romSize = 0x20000, uint ramSize = 0x20000) {
    rom = pattern(romSize);
    std::ranges::copy(program("sfc/coprocessor/superfx-routines"), rom.begin());
    bootIdle(board(rom, ramSize));
    write(SCMR, RON | RAN);
  }

  void set(uint n, uint16 value) { write16(0x3000 + n * 2, value); }
  uint16 get(uint n) { return read16(0x3000 + n * 2); }
  bool running() { return read(SFR) & Go; }

  // Writing R15 starts the GSU, and polling reads just the low byte of SFR, so a pending interrupt
  // is not acknowledged. On a timeout ASSERT_LT leaves this function alone; the calling test
  // carries on.
  void call(uint16 address) {
    write16(R15, address);
    for (uint polls = 0; running(); polls++) {
      ASSERT_LT(polls, 1000u) << "the GSU does not stop";
      wait(200);
    }
  }

  // R1 takes the bank and R2 the low 16 bits: 0x41'2345 becomes 0x41 and 0x2345. The routine also
  // leaves the bank in ROMBR, which some tests rely on afterwards.
  uint8 readROM(uint address) {
    set(1, address >> 16);
    set(2, address);
    call(entry(ReadROM));
    return get(0);
  }

  void plot(const std::vector<Pixel>& pixels, uint8 options) {
    // Offset 0x1000 of the ROM is 0x9000 in the GSU's bank 0, the address given in R14. The bus
    // would ignore the write, so it goes to the chip's memory; R12 holds the number of pixels.
    std::memcpy(superfx.rom.data() + 0x1000, pixels.data(), pixels.size() * sizeof(Pixel));
    set(3, options);
    set(12, pixels.size());
    set(14, 0x9000);
    call(entry(Plot));
  }

  // Also brings pixels still waiting in the pixel caches out to RAM, so call it before comparing
  // RAM after a plot.
  uint8 readPixel(uint x, uint y) {
    set(1, x);
    set(2, y);
    call(entry(ReadPixel));
    return get(0);
  }

  Bytes gameRAM() { return {superfx.ram.bytes().begin(), superfx.ram.bytes().end()}; }

  Bytes rom;
};

// The picture of a given number that superfx.s draws, as colour numbers.
Bytes demoPicture(uint number) {
  // A step vector that turns a little for each picture. As dv uses the du just changed, the order
  // of the two lines matters. Picture 0 has already turned once, to 0x180 and 0x18; picture 1 has
  // 0x17f and 0x2f.
  int du = 0x180, dv = 0;
  for (uint turn = 0; turn <= number; turn++) {
    du -= dv >> 4;
    dv += du >> 4;
  }
  Bytes picture;
  for (int y = -64; y < 64; y++) {
    for (int x = -128; x < 128; x++) {
      // The cast wraps the distance at 256 columns, so the rings come back in at the other side as
      // their centre moves.
      int u = x * du - y * dv, v = x * dv + y * du, distance = int8(x - (dv >> 2));
      // Bits 12 to 14 of u ^ v give squares numbered 0 to 7, to which the rings are added; the sum
      // is kept to 16 colours.
      picture.push_back((((u ^ v) >> 12 & 7) + ((distance * distance + y * y) * 0x180 >> 16)) & 15);
    }
  }
  return picture;
}

// The number of the picture on the screen, or -1.
int shownPicture(const Machine& machine) {
  constexpr uint Top = 56;
  for (uint number = 0; number < 10; number++) {
    // The palette is not known here, so a picture is recognised by its mapping. If colour numbers
    // and screen colours correspond one to one, sixteen numbers give exactly 16 pairs and 16
    // colours.
    std::set<std::pair<uint8, uint32>> pairs;
    std::set<uint32> colors;
    for (uint index = 0; uint8 color : demoPicture(number)) {
      uint32 shown = machine.pixel(index % 256 * 2, (Top + index / 256) * 2);
      index++;
      pairs.insert({color, shown});
      colors.insert(shown);
      // A seventeenth pair rules this picture out, so the rest need not be compared.
      if (pairs.size() > 16) break;
    }
    if (pairs.size() == 16 && colors.size() == 16) return number;
  }
  return -1;
}

}  // namespace

TEST_F(SuperFX, DrawsAMovingPictureThatTheConsoleShows) {
  boot(board(program("sfc/coprocessor/superfx"), 0x10000));
  run(10);
  int first = shownPicture(*this);
  EXPECT_GE(first, 0);
  // Six frames bring two new pictures, one every three frames. The later one must still be among
  // the ten that shownPicture() tries.
  run(6);
  EXPECT_EQ(shownPicture(*this), first + 2);
  EXPECT_TRUE(continuesIdentically(4));
}

TEST_F(SuperFX, RegistersShowOnlyTheBitsThatExist) {
  start();
  write(0x3020, Bytes(0x10, 0xff));
  // Bit 5, Go, stays clear so that the GSU does not start.
  write16(SFR, 0xffdf);
  write(0x3032, Bytes(0x0e, 0xff));
  // Read through the mirror at 0x3400, from 0x342f to 0x3440. Among the nonzero bytes are SFR at
  // 0x3430 and PBR at 0x3434. Reading the high byte of SFR clears its top bit, so the next line
  // finds 0x1f in place of 0x9f.
  EXPECT_EQ(read(0x342f, 18), (Bytes{0, 0x5e, 0x9f, 0, 0, 0x7f, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}));
  EXPECT_EQ(read(SFR + 1), 0x1f);
}

TEST_F(SuperFX, TheHighByteOfR15StartsItAndStopInterruptsUntilAcknowledged) {
  start();
  set(1, 0x1234);
  write(R15, 0x00);
  wait(200);
  EXPECT_EQ(get(1), 0x1234);
  write(R15 + 1, 0x80);
  wait(200);
  EXPECT_EQ(get(1), 0x2468);
  EXPECT_EQ(get(15), 0x8004);
  // Must come before SFR is read in full, as that read acknowledges the interrupt and drops the
  // line.
  EXPECT_TRUE(cpu.r.irq);
  EXPECT_EQ(read16(SFR), 0x8000);
  EXPECT_FALSE(cpu.r.irq);

  // Masks the interrupt: neither the line nor the flag in SFR is then set by STOP.
  write(CFGR, 0x80);
  call(entry(Double));
  EXPECT_FALSE(cpu.r.irq);
  EXPECT_EQ(read16(SFR), 0x0000);
}

TEST_F(SuperFX, WhileItRunsTheMemoriesGrantedToItAreClosedToTheConsole) {
  start();
  write(0x700000, 0x55);
  write16(R15, entry(Idle));
  wait(400);
  // Instead of ROM the S-CPU gets a pattern chosen by the low four address bits; 0xffee and 0xffef
  // give 0x0c and 0x01, the vector 0x010c.
  EXPECT_EQ(read(0x00ffe0, 16), (Bytes{0, 1, 0, 1, 4, 1, 0, 1, 0, 1, 8, 1, 0, 1, 12, 1}));
  EXPECT_NE(read(0x700000), 0x55);
  // The write does arrive while the read above is refused: it is the 0x66 of the 0x6655 found
  // below.
  write(0x006001, 0x66);

  // From its cache it needs neither.
  write(SCMR, 0);
  EXPECT_EQ(read(0x411234), rom[0x11234]);
  EXPECT_EQ(read16(0x700000), 0x6655);
  uint16 count = get(12);
  EXPECT_NE(get(12), count);

  EXPECT_EQ(read16(CBR), entry(Idle));
  // Clearing Go aborts the program and resets CBR; R12 then stands still.
  write(SFR, 0);
  EXPECT_EQ(read16(CBR), 0);
  EXPECT_EQ(get(12), get(12));
}

// While it waits in the middle of an instruction for a bus that the S-CPU keeps, it has no safe point, so no
// state is taken; one is as soon as the bus is granted.
TEST_F(SuperFX, ItWaitsForEachBusAndCanBeSavedOnceItHasIt) {
  start();
  set(1, 1);
  set(2, 0x0100);
  set(3, 0xbeef);
  write16(0x710100, 0x1234);
  write(SCMR, 0);
  write16(R15, entry(Exchange));
  wait(1000);
  // RAMBR tells how far the routine has come. Without the ROM it cannot fetch the code that sets
  // it; with the ROM it sets it and then waits at the load, so R0 is still 0. With the RAM it
  // loads 0x1234 and stores R3.
  EXPECT_EQ(read(RAMBR), 0);
  write(SCMR, RON);
  wait(1000);
  EXPECT_EQ(read(RAMBR), 1);
  EXPECT_EQ(get(0), 0);
  EXPECT_TRUE(running());
  write(SCMR, RON | RAN);
  wait(1000);
  EXPECT_EQ(get(0), 0x1234);
  EXPECT_EQ(read16(0x710100), 0xbeef);

  write(SCMR, 0);
  write16(R15, entry(Stream));
  run(1);
  EXPECT_TRUE(saveState().empty());
  write(SCMR, RON | RAN);
  EXPECT_TRUE(continuesIdentically(1));
}

TEST_F(SuperFX, RunsCodeFromRAMAndCodeThatTheConsolePutsInItsCache) {
  start();
  Bytes code{rom.begin(), rom.begin() + 16};
  set(1, 1);
  write(0x711000, code);
  write(PBR, 0x71);
  write(SCMR, RAN);
  call(0x1000);
  EXPECT_EQ(get(1), 2);

  write(SCMR, 0);
  // The last 16-byte line of the 512-byte cache. Neither bus is granted, so the code can come from
  // nowhere else.
  write(Cache + 0x1f0, code);
  EXPECT_EQ(read(Cache + 0x1f0, 16), code);
  call(0x01f0);
  EXPECT_EQ(get(1), 4);

  // Until its last byte is written a line is fetched from memory, where this one is all STOP.
  write(SCMR, RAN);
  write(Cache, Bytes{code.begin(), code.end() - 1});
  call(0x0000);
  // After PBR is written, even with the same value, the line at 0x01f0 no longer runs: it would
  // have doubled R1 to 8.
  write(PBR, 0x71);
  call(0x01f0);
  EXPECT_EQ(get(1), 4);
}

TEST_F(SuperFX, SpendsTheClocksThatItsCacheBuffersAndMultiplierTake) {
  struct Row {
    uint16 address;
    // A row's colour depth is ORed into SCMR, and its cfgr of 0x20 selects the faster
    // multiplication, 7 cycles in place of 12.
    uint8 cfgr, colorMode;
    double slow, fast;  // clocks per turn of the loop
  };
  // A cycle is 2 or 1 clocks, a memory access 6 or 5.
  for (auto row : std::initializer_list<Row>{
           {entry(Idle), 0, 0, 4 * 2, 4},
           {entry(Idle) + 1, 0, 0, 4 * 6, 4 * 5},
           {entry(Stream), 0, 0, 3 * 2 + 6, 3 + 5},
           {entry(Stream) + 1, 0, 0, 5 * 6, 5 * 5},
           {entry(StoreAndLoad), 0, 0, 3 * 2 + 2 * 6, 3 + 2 * 5},
           {entry(Store), 0, 0, 2 * 6, 2 * 5},
           {entry(Multiply), 0x00, 0, 12 * 2, 12},
           {entry(Multiply), 0x20, 0, 7 * 2, 7},
           {entry(PlotRows), 0, 1, 2 * 2 + 4 * 6 / 8.0, 2 + 4 * 5 / 8.0},
           {entry(PlotDiagonal), 0, 0, 3 * 2 + 4 * 6, 3 + 4 * 5},
           {entry(ReadPixels), 0, 3, 4 * 2 + 8 * 6, 4 + 8 * 5},
           {entry(LongJump), 0, 0, 6 * 2 + 16 * 6, 6 + 16 * 5},
           {entry(LongLoop), 0, 0, 42 * 2, 42},
           {entry(StreamAhead), 0, 0, 10 * 2, 10},
           {entry(LeaveCache), 0, 0, 6 * 2 + 4 * 6, 6 + 4 * 5},
       }) {
    for (bool fast : {false, true}) {
      start();
      write(CFGR, row.cfgr);
      write(CLSR, fast);
      write(SCMR, RON | RAN | row.colorMode);
      set(0, 1);
      write16(R15, row.address);

      constexpr uint Clocks = 100'000;
      // R12 counts down once per turn, so the first count less the last is the number of turns. At
      // most about 25,000 fit into the period, and the 16-bit difference stays right even if R12
      // passes zero.
      uint16 turns = 0;
      uint clocks = 0;
      onCpu([&] {
        auto counter = [] {
          // A read through the bus lets the GSU catch up with the S-CPU before its register is
          // looked at directly.
          cpu.read(VCR);
          return superfx.r[12].value;
        };
        while (cpu.clock() < 1000 * cpu.scalar()) cpu.idle();
        turns = counter();
        // The S-CPU's clock takes in idle cycles only at the next cycle that another chip could see, such as
        // the read of the counter, so the time is taken from there.
        uint128 start = cpu.clock();
        for (uint128 end = start + Clocks * cpu.scalar(); cpu.clock() < end;) cpu.idle();
        turns -= counter();
        clocks = uint((cpu.clock() - start) / cpu.scalar());
      });
      // The tolerance allows for a turn cut off at either end, yet is too narrow for an error of
      // one clock per turn.
      EXPECT_NEAR(double(clocks) / turns, fast ? row.fast : row.slow, 0.3) << std::hex << row.address;
    }
  }
}

TEST_F(SuperFX, AStateSavedWhileItRunsFromItsCacheContinuesIdentically) {
  for (Routine routine :
       {Idle, Stream, StoreAndLoad, Multiply, PlotRows, LongLoop, StreamAhead, LeaveCache, Prefixes}) {
    for (bool fast : {false, true}) {
      start();
      write(CLSR, fast);
      write16(R15, entry(routine));
      EXPECT_TRUE(continuesIdentically(1)) << routine << " " << fast;
    }
  }
}

// Code that the S-CPU puts into the cache runs without a break up to the STOP, wherever that lies in a line.
// The byte after the STOP is fetched but leaves the pipeline to a NOP, which runs first when it starts again.
// WITH sets B, ALT1 clears it, ALT2 adds to ALT1, and LOOP and the NOP after it clear them all. The S-CPU
// reads them at many places in the loop, which runs from the cache.
TEST_F(SuperFX, TheSCPUSeesThePrefixesInSFRAsTheyRun) {
  for (bool fast : {false, true}) {
    start();
    write(CLSR, fast);
    write16(R15, entry(Prefixes));
    std::set<uint8> seen;
    for (uint reads = 0; reads < 500; reads++) {
      // Waits of 1 to 13 keep shifting the reads against the loop, so that they fall on different
      // instructions.
      wait(reads % 13 + 1);
      seen.insert(read(SFR + 1) & 0x13);
    }
    // ALT1 is 0x01, ALT2 0x02 and B 0x10. As ALT2 is added to ALT1, 0x02 never shows alone.
    EXPECT_EQ(seen, (std::set<uint8>{0x00, 0x01, 0x03, 0x10})) << fast;
    EXPECT_TRUE(continuesIdentically(1)) << fast;
  }
}

TEST_F(SuperFX, AStopInTheCacheEndsTheProgramAtAnyPlaceInALine) {
  constexpr uint8 INC_R1 = 0xd1, INC_R2 = 0xd2, STOP = 0x00, NOP = 0x01;
  // With 14 the STOP and the byte after it end a line, with 15 they lie in two lines, and with 16
  // the STOP opens one.
  for (uint length : {0u, 1u, 14u, 15u, 16u, 31u}) {
    for (bool masked : {false, true}) {
      start();
      write(CFGR, masked ? 0x80 : 0);
      Bytes code(48, NOP);
      std::fill_n(code.begin(), length, INC_R1);
      code[length] = STOP;
      code[length + 1] = INC_R2;
      code[47] = STOP;
      write(Cache, code);
      call(0x0000);
      EXPECT_EQ(get(1), length) << length;
      EXPECT_EQ(get(15), length + 2) << length;
      EXPECT_EQ(cpu.r.irq, !masked) << length;
      // Starts again at the last three NOPs before the final STOP. R2 would become 1 if the INC R2
      // fetched behind the first STOP were still in the pipeline.
      call(44);
      EXPECT_EQ(get(2), 0) << length;
    }
  }
}

// A run of prefixes after an instruction is taken as the cache held it when its line was loaded, and the
// S-CPU may write over the line while it stays valid.
TEST_F(SuperFX, PrefixesThatTheConsoleWritesOverAValidLineRunAsWritten) {
  constexpr uint8 NOP = 0x01, FROM_R1 = 0xb1, TO_R2 = 0x12, TO_R3 = 0x13, WITH_R4 = 0x24, NOT = 0x4f;
  constexpr uint8 STOP = 0x00;
  start();
  Bytes code(16, NOP);
  std::ranges::copy(Bytes{NOP, FROM_R1, TO_R2, NOT, STOP}, code.begin());
  write(Cache, code);
  set(1, 0x1234);
  call(0x0000);
  EXPECT_EQ(get(2), 0xedcb);

  // One byte before the end of the line changes, so the line stays valid and the new prefix must
  // be seen: NOT of 0x1234, 0xedcb, now goes to R3.
  write(Cache + 2, TO_R3);
  call(0x0000);
  EXPECT_EQ(get(3), 0xedcb);

  // After WITH, TO is a move, which ends the run.
  write(Cache + 1, WITH_R4);
  set(4, 0x5678);
  call(0x0000);
  EXPECT_EQ(get(3), 0x5678);
  EXPECT_EQ(get(4), 0x5678);
}

// A stretch of cached code may end between the bytes of an immediate: here the S-CPU fills only the first
// line of the cache, and the GSU fetches the second from the ROM.
TEST_F(SuperFX, AnImmediateReadsOnPastTheCodeThatTheConsolePutInTheCache) {
  constexpr uint8 IWT_R1 = 0xf1, STOP = 0x00, NOP = 0x01;
  constexpr uint Bank = 0x41;
  // At 12 the whole instruction and its STOP fit in the first line; at 14 the line ends between
  // the bytes of the immediate, and at 15 right after the opcode.
  for (uint at : {12u, 13u, 14u, 15u}) {
    for (bool fast : {false, true}) {
      start();
      write(CLSR, fast);
      write(PBR, Bank);
      Bytes code(32, NOP);
      std::ranges::copy(Bytes{IWT_R1, 0x34, 0x12, STOP}, code.begin() + at);
      // Bank 0x41 begins at ROM offset 0x10000, so the second line goes to 0x10010. The cache gets
      // the first 16 bytes only.
      std::copy_n(code.begin() + 16, 16, superfx.rom.data() + Bank % 0x40 * 0x10000 + 16);
      code.resize(16);
      write(Cache, code);
      call(0x0000);
      EXPECT_EQ(get(1), 0x1234) << at;
      EXPECT_EQ(get(15), at + 5) << at;
    }
  }
}

// The read that INC R14 starts ends while the cached NOPs run.
TEST_F(SuperFX, AReadOfTheROMEndsWhileTheCacheRunsOn) {
  for (bool fast : {false, true}) {
    start();
    write(CLSR, fast);
    // Called for its side effect: it leaves bank 0x41 in ROMBR. Three turns then take R14 from
    // 0x2000 to 0x2003, which is ROM offset 0x12003.
    readROM(0x41'0000);
    set(12, 3);
    set(14, 0x2000);
    call(entry(StreamAhead));
    EXPECT_EQ(get(0), rom[0x12003]) << fast;
  }
}

TEST_F(SuperFX, PlotsAtEachDepthAndHeightInTheCharacterFormatOfThePpu) {
  start();
  std::mt19937 random;
  for (uint mode = 0; mode < 4; mode++) {
    for (uint layout = 0; layout < 5; layout++) {
      uint planes = std::array{2, 4, 4, 8}[mode];
      uint lines = std::array{128, 160, 192, 256, 256}[layout];
      // Layout 4 sets the height bits for 160 lines, but the Objects option overrides them and
      // gives the 256-line arrangement.
      write(SCMR, RON | RAN | mode | std::array{0x00, 0x04, 0x20, 0x24, 0x04}[layout]);
      write(SCBR, 0x21);
      // A patterned background shows whether partial rows keep the bits around the plotted pixels.
      std::ranges::copy(pattern(0x20000, layout), superfx.ram.data());
      Bytes expected = gameRAM();

      // Runs of up to twenty make whole rows and partial ones.
      std::vector<Pixel> pixels;
      while (pixels.size() < 200) {
        uint8 x = random(), y = random() % lines;
        // x is a byte, so a run that passes 255 goes on at column 0 of the same line.
        for (uint left = random() % 20 + 1; left--;) pixels.push_back({x++, y, uint8(random())});
      }
      for (auto [x, y, color] : pixels) {
        // Characters are numbered down the columns: at 128 lines, (17, 9) is in 2 * 16 + 1 = 33.
        // The 256-line layout has four quarters of 16 by 16 characters, numbered along the rows,
        // so (130, 9) is in 256 + 16 = 272.
        uint character = x / 8 * (lines / 8) + y / 8;
        if (lines == 256) character = y / 128 * 512 + x / 128 * 256 + y % 128 / 8 * 16 + x % 128 / 8;
        for (uint plane = 0; plane < planes; plane++) {
          uint offset = 0x8400 + character * planes * 8 + plane / 2 * 16 + y % 8 * 2 + plane % 2;
          setBit(expected[offset], 7 - x % 8, bit(color, plane));
        }
      }

      plot(pixels, layout == 4 ? Opaque | Objects : Opaque);
      EXPECT_FALSE(gameRAM() == expected) << "the last rows stay in the pixel caches";
      // Must stand between the two comparisons, because this read is what writes the last rows to
      // RAM.
      EXPECT_EQ(readPixel(pixels.back().x, pixels.back().y), pixels.back().color & lowBits(planes));
      EXPECT_TRUE(gameRAM() == expected) << "mode " << mode << ", layout " << layout;
    }
  }
}

TEST_F(SuperFX, ThePlotOptionsChooseTheColourAndWhatIsTransparent) {
  struct Row {
    uint8 mode, options, color;
    uint8 even, odd;  // over a background of 0x77, which is also left in COLR
  };
  start();
  // Transparency is judged by the low four bits at modes 0 and 1: 0x04 is drawn as 0 at two
  // planes, while 0x10 leaves the background. FreezeHigh keeps the 7 already in COLR, so 0x12
  // becomes 0x72. Dither takes the low digit where x + y is even and the high one where it is odd,
  // so 0x5a gives 0x0a at (3, 1) and 5 at (4, 1).
  for (auto row : std::initializer_list<Row>{
           {0, 0, 0x10, 0x03, 0x03},
           {0, 0, 0x04, 0x00, 0x00},
           {1, 0, 0x10, 0x07, 0x07},
           {1, Opaque, 0x10, 0x00, 0x00},
           {3, 0, 0x10, 0x10, 0x10},
           {3, 0, 0x00, 0x77, 0x77},
           {3, FreezeHigh, 0x10, 0x77, 0x77},
           {3, FreezeHigh, 0x12, 0x72, 0x72},
           {3, HighNibble, 0x12, 0x71, 0x71},
           {3, HighNibble | FreezeHigh, 0x12, 0x71, 0x71},
           {1, Dither, 0x5a, 0x0a, 0x05},
           {1, Dither, 0x50, 0x07, 0x05},
           {3, Dither, 0x5a, 0x5a, 0x5a},
       }) {
    write(SCMR, RON | RAN | row.mode);
    plot({{3, 1, 0x77}, {4, 1, 0x77}}, 0);
    plot({{3, 1, row.color}, {4, 1, row.color}}, row.options);
    EXPECT_EQ(readPixel(3, 1), row.even) << +row.mode << " " << +row.options << " " << +row.color;
    EXPECT_EQ(readPixel(4, 1), row.odd) << +row.mode << " " << +row.options << " " << +row.color;
  }
}

TEST_F(SuperFX, MemoriesOfAnySizeAreMirrored) {
  start(0x180000, 0x800);
  // Bank 0x13 holds 32 KiB from 0x13 * 0x8000 = 0x98000, and bit 15 of the address makes no
  // difference. Bank 0x3f would reach 0x1f9234, past the 1.5 MiB, and falls back by 0x80000 to
  // 0x179234.
  EXPECT_EQ(readROM(0x13'1234), rom[0x099234]);
  EXPECT_EQ(readROM(0x13'9234), rom[0x099234]);
  EXPECT_EQ(readROM(0x3f'9234), rom[0x179234]);
  EXPECT_EQ(readROM(0x49'9234), rom[0x099234]);
  EXPECT_EQ(readROM(0x5f'9234), rom[0x179234]);
  EXPECT_EQ(read(ROMBR), 0x5f);
  // 0x1923 and 0x10923 both leave 0x123 when divided by the RAM size of 0x800.
  write(0x007923, 0x5a);
  EXPECT_EQ(readROM(0x60'0123), 0x5a);
  EXPECT_EQ(read(0x710923), 0x5a);
}

TEST_F(SuperFX, TheSCPUReadsTheROMUntilTheGSUTakesItAndThenOnlyVectors) {
  constexpr uint Address = 0x40'9afe, IRQVector = 0x0c;
  start();
  // If the ROM held the vector's byte here, the checks could not tell the two apart.
  ASSERT_NE(rom[0x9afe], IRQVector);
  auto expect = [&](uint8 data, const char* when) {
    for (uint repeat = 0; repeat < 2; repeat++) EXPECT_EQ(read(Address), data) << when;
  };
  expect(rom[0x9afe], "stopped");
  write16(R15, entry(Idle));
  expect(IRQVector, "running");
  Bytes state = saveState();
  write(SCMR, RAN);
  expect(rom[0x9afe], "without the ROM");
  ASSERT_TRUE(loadState(state));
  expect(IRQVector, "restored");
  write(SFR, 0);
  expect(rom[0x9afe], "aborted");
}

TEST_F(SuperFX, WithoutRAMItStoresNothingAndLoadsZero) {
  start(0x20000, 0);
  set(3, 0xbeef);
  call(entry(Exchange));
  // The second call would load the 0xbeef that the first one stored, if there were any RAM.
  call(entry(Exchange));
  EXPECT_EQ(get(0), 0);
  plot({{255, 255, 1}}, 0);
  EXPECT_EQ(readPixel(255, 255), 0);
}

TEST_F(SuperFX, TheROMIsReadOnlyAndIdentifiesTheGameAndTheRAMIsSaved) {
  start();
  write(0x409000, ~rom[0x9000]);
  EXPECT_EQ(read(0x409000), rom[0x9000]);
  Hash::SHA256 digest;
  digest.input(rom.data(), rom.size());
  EXPECT_STREQ(interface.sha256().data(), digest.digest().data());

  write(0x71ffff, 0x42);
  interface.unload();
  EXPECT_EQ(written, std::set<std::string>{"save.ram"});
  EXPECT_EQ(folders[1]["save.ram"].at(0x1ffff), 0x42);
}

TEST_F(SuperFX, R14CanBeWrittenEndlesslyWhileTheROMIsWithheld) {
  start();
  write(SCMR, 0);
  // A step of 0 keeps all 50,000 writes on the low byte of R14 while the ROM is not granted.
  write(0x301c, Bytes(50'000), 0);
  onCpu([] {
    cpu.write(0x301d, 0);
    EXPECT_TRUE(superfx.sfr.r);
  });
  // The flag, set right after the write, is clear again although the ROM is still withheld, and
  // later reads work as usual.
  EXPECT_FALSE(read(SFR) & Reading);
  write(SCMR, RON | RAN);
  EXPECT_EQ(readROM(0x41'2345), rom[0x12345]);
}

TEST_F(SuperFX, AStateOfNoiseCannotStopTheMachine) {
  for (uint seed = 0; seed < 4; seed++) {
    start();
    interface.power();
    restore(superfx, pattern(0x21000, seed * 1000));
    // Noise could leave the GSU stopped or waiting for a bus; setting these makes it run with both
    // memories granted.
    superfx.sfr.g = superfx.scmr.ron = superfx.scmr.ran = true;
    // A slow memory access takes 6 clocks, so a restored count must not exceed that, whatever the
    // state held.
    EXPECT_LE(superfx.romBufferClocks, 6u);
    EXPECT_LE(superfx.ramBufferClocks, 6u);
    EXPECT_TRUE(continuesIdentically(1));
  }
}

}  // namespace Tests
