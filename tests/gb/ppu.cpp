#include "gb/ppu/ppu.hpp"

#include <algorithm>
#include <string>

#include "tests/gb/console.hpp"
#include "tests/support/state.hpp"

namespace GameBoy {
namespace {

enum Control : uint8 {
  Background = 0x01,
  Objects = 0x02,
  TallObjects = 0x04,
  HighMap = 0x08,
  LowTiles = 0x10,
  Window = 0x20,
  HighWindowMap = 0x40,
  Display = 0x80,
};
enum Attribute : uint8 { Bank1 = 0x08, Palette1 = 0x10, FlipX = 0x20, FlipY = 0x40, Behind = 0x80 };

// Sets a row of a tile from its colour indices.
void paint(uint16 tile, uint row, std::string indices) {
  uint planes[2] = {};
  for (char index : indices) {
    for (uint plane : {0, 1}) planes[plane] = planes[plane] << 1 | bit(index, plane);
  }
  Console::write({{tile + row * 2, planes[0]}, {tile + row * 2 + 1, planes[1]}});
}

void place(uint entry, int x, int y, uint8 tile, uint8 attributes = 0) {
  uint16 address = OAM + entry * 4;
  Console::write({{address, y + 16}, {address + 1, x + 8}, {address + 2, tile}, {address + 3, attributes}});
}

struct GameBoyPpu : testing::Test {
  GameBoyPpu() { console.write({{BGP, 0xe4}, {OBP0, 0xe4}, {OBP1, 0x1b}}); }

  void draw(uint8 control) {
    bus.write(LCDC, Display | control);
    console.run(144 * Console::Line);
  }

  std::string shades(uint x, uint y, uint count) {
    std::string text;
    while (count--) text += '0' + console.shades.at(y * 160 + x++);
    return text;
  }

  // Clocks until the next STAT interrupt.
  uint nextStat() {
    bus.write(IF, 0);
    return console.runUntil([] { return bus.read(IF) & 2; });
  }

  Console console;
};

TEST_F(GameBoyPpu, ModesAndLinesKeepTheirTimes) {
  bus.write(LCDC, Display);
  auto untilMode = [&](uint mode) { return console.runUntil([&] { return (bus.read(STAT) & 3u) == mode; }); };
  EXPECT_EQ(untilMode(2), 4u);
  EXPECT_EQ(untilMode(3), 80u);
  EXPECT_EQ(untilMode(0), 172u);
  EXPECT_EQ(untilMode(2), 204u);
  EXPECT_EQ(untilMode(1), 143 * Console::Line);
  EXPECT_EQ(bus.read(LY), 144);
  EXPECT_EQ(bus.read(IF), 0xe1);
  EXPECT_EQ(untilMode(2), 10 * Console::Line);
  EXPECT_EQ(console.lines, 155u);
  EXPECT_EQ(console.shades.size(), 160u * 144);
}

TEST_F(GameBoyPpu, TheTransferLastsLongerForTheFineScrollTheWindowAndEachObject) {
  // Six clocks an object, and up to five more for the first in a tile of the background, by where it lies.
  const struct {
    uint8 scx, control;
    std::vector<uint8> objects;  // their OAM x
    uint clocks;
  } cases[] = {{0, 0, {}, 172},
               {4, 0, {}, 176},
               {2, Window, {}, 180},
               {0, Objects, {19}, 180},
               {1, Objects, {0}, 184},
               {0, Objects, {168}, 172},
               {0, Objects | Window, {19, 20}, 192},
               {0, 0, {19, 20}, 172}};
  for (const auto& [scx, control, objects, clocks] : cases) {
    Console console;
    for (uint entry = 0; entry < objects.size(); entry++) place(entry, objects[entry] - 8, 0, 0);
    console.write({{SCX, scx}, {WY, 0}, {WX, 7}, {LCDC, Display | control}});
    auto untilMode = [&](uint mode) {
      return console.runUntil([&] { return (bus.read(STAT) & 3u) == mode; });
    };
    untilMode(3);
    EXPECT_EQ(untilMode(0), clocks) << uint(scx) << " " << uint(control) << " " << objects.size();
    EXPECT_EQ(untilMode(2), 456 - 80 - clocks);
  }
}

TEST_F(GameBoyPpu, VideoRamIsClosedInTheTransferAndObjectMemoryFromTheSearch) {
  console.write({{0x8000, 0x12}, {OAM, 0x34}, {LCDC, Display}});
  auto untilMode = [&](uint mode) { return console.runUntil([&] { return (bus.read(STAT) & 3u) == mode; }); };
  untilMode(2);
  EXPECT_EQ(bus.read(0x8000), 0x12);
  EXPECT_EQ(bus.read(OAM), 0xff);
  bus.write(OAM, 0x56);
  untilMode(3);
  EXPECT_EQ(bus.read(0x8000), 0xff);
  bus.write(0x8000, 0x78);
  untilMode(0);
  EXPECT_EQ(bus.read(0x8000), 0x12);
  EXPECT_EQ(bus.read(OAM), 0x34);
}

TEST_F(GameBoyPpu, TheLastLineShowsItsNumberOnlyBriefly) {
  bus.write(LCDC, Display);
  console.runUntil([] { return bus.read(LY) == 153; });
  console.run(4);
  EXPECT_EQ(bus.read(LY), 0);
  // 0 for the rest of that line and the whole of the next; each is seen a cycle after it begins.
  EXPECT_EQ(console.runUntil([] { return bus.read(LY) == 1; }), 2 * Console::Line - 4);
}

TEST_F(GameBoyPpu, OnlyARisingStatLineInterrupts) {
  console.write({{LCDC, Display}, {STAT, 0x40}, {LYC, 10}});
  EXPECT_EQ(nextStat(), 10 * Console::Line + 4);
  EXPECT_EQ(bus.read(STAT), 0x46);

  // The match hides this line's horizontal blank.
  bus.write(STAT, 0x48);
  EXPECT_EQ(nextStat(), Console::Line + 252);

  console.write({{STAT, 0x40}, {LYC, 0}});
  EXPECT_EQ(nextStat(), (153 - 11) * Console::Line + 8 - 252);
  console.write({{IF, 0}, {STAT, 0}});
  EXPECT_EQ(bus.read(IF), 0xe0) << "the match still holds the line high";
}

// For an instant a write enables every source, and the line rises in the blanks and on a match.
TEST_F(GameBoyPpu, AWriteToStatInterruptsInTheBlanksAndOnAMatch) {
  console.write({{LCDC, Display}, {LYC, 0xff}});
  auto requested = [&](uint mode) {
    console.runUntil([&] { return (bus.read(STAT) & 3u) == mode; });
    console.write({{IF, 0}, {STAT, 0}});
    return bus.read(IF) & 2;
  };
  EXPECT_EQ(requested(3), 0);
  EXPECT_EQ(requested(0), 2);
  console.runUntil([] { return (bus.read(STAT) & 3u) == 3; });
  bus.write(LYC, bus.read(LY));
  EXPECT_EQ(requested(3), 2);
  EXPECT_EQ(requested(1), 2);
}

// Switched on again, the display starts a line at once, with no search that STAT shows.
TEST_F(GameBoyPpu, ADisplaySwitchedOffRestsUntilItIsSwitchedOn) {
  bus.write(LCDC, Display);
  console.run(20 * Console::Line + 100);
  bus.write(LCDC, 0);
  EXPECT_EQ(bus.read(LY), 0);
  console.run(2 * Console::Frame);
  EXPECT_EQ(console.lines, 21u);
  bus.write(LCDC, Display);
  EXPECT_EQ(console.runUntil([&] { return console.lines == 22; }), 4u);
  EXPECT_EQ(bus.read(STAT) & 3, 0);
  EXPECT_EQ(console.runUntil([] { return (bus.read(STAT) & 3) == 3; }), 80u);
  EXPECT_EQ(console.runUntil([] { return bus.read(LY) == 1; }), Console::Line - 80);
}

// The first line after the display is switched on has no search: STAT shows a horizontal blank in its place,
// then the transfer and the horizontal blank. It is a whole line all the same, and the second begins with its
// search 456 clocks after the write. A read finds the unit as it stands during the read's machine cycle, so
// a change at the end of one cycle is seen at the end of the next. LYC is 0, so STAT shows the match in the
// first line.
TEST(GameBoyPpuDisplayOn, TheFirstLineHasNoSearchButItsWholeLength) {
  constexpr uint SearchEnd = 80, TransferEnd = SearchEnd + 172;
  Bytes lines, states;
  for (uint clocks = 12; clocks <= 2 * Console::Line + 4; clocks += 4) {
    uint line = (clocks - 4) / Console::Line, dot = (clocks - 4) % Console::Line;
    uint mode = dot < SearchEnd ? (line ? 2 : 0) : dot < TransferEnd ? 3 : 0;
    lines.push_back(line);
    states.push_back((line == 0) << 2 | mode);
  }
  Bytes expected = lines;
  expected.insert(expected.end(), states.begin(), states.end());
  Console console(Bytes{});
  EXPECT_EQ(console.findings("display-on.gb", expected.size(), 8 * Console::Frame), expected);
}

// Having no search, the first line finds no objects, and its transfer is no longer for one that lies on it.
TEST_F(GameBoyPpu, TheFirstLineFindsNoObjects) {
  auto untilMode = [&](uint mode) { return console.runUntil([&] { return (bus.read(STAT) & 3u) == mode; }); };
  console.run(4);
  place(0, 11, 0, 0);  // three pixels into a tile: 6 clocks, and 2 for the tile
  bus.write(LCDC, Display | Objects);
  untilMode(3);
  EXPECT_EQ(untilMode(0), 172u);
  untilMode(3);
  EXPECT_EQ(untilMode(0), 172u + 8);
}

// A state is saved where the picture unit stands: in any part of a line, or in a blank frame. What STAT and
// LY show, cycle by cycle, and the pixels put out, are those of a run that was not saved, also where the
// display is switched on after the save. The units meet within a machine cycle, which the next run pays
// back, so each look comes after a cycle.
TEST(GameBoyPpuStates, AStateSavedAnywhereGoesOnAsAMachineThatWasNotSaved) {
  auto watch = [](Console& console, bool saving) {
    size_t drawn = console.shades.size();
    if (saving) {
      serializer saved = console.interface().serialize();
      serializer state{saved.data(), saved.size()};
      EXPECT_TRUE(console.interface().unserialize(state));
    }
    Bytes shown;
    for (uint cycle = 0; cycle < 2 * Console::Line / 4; cycle++) {
      console.run(4);
      if (cycle == 50) bus.write(LCDC, Display | Background);
      shown.push_back(bus.read(STAT));
      shown.push_back(bus.read(LY));
    }
    shown.insert(shown.end(), console.shades.begin() + drawn, console.shades.end());
    return shown;
  };
  auto run = [&](bool displayOn, uint delay, bool saving) {
    Console console;
    console.write({{BGP, 0xe4}, {SCX, 3}});
    paint(0x8000, 0, "01230123");
    bus.write(LCDC, displayOn ? Display | Background : 0);
    console.run(3 * Console::Line + delay);
    return watch(console, saving);
  };
  for (bool displayOn : {true, false}) {
    for (uint delay = 0; delay < Console::Line; delay += 28) {
      EXPECT_EQ(run(displayOn, delay, true), run(displayOn, delay, false)) << displayOn << " " << delay;
    }
  }
}

// A damaged state cannot take the picture unit out of its range. The registers and the line in hand end its
// state, and its place in the line is the state's supplement; saved while ten objects are being drawn, each
// field of them in turn takes a value far out of range, and the machine still draws on.
TEST(GameBoyPpuStates, ADamagedStateIsBroughtIntoRangeAsItLoads) {
  // Registers, two pixels, ten objects and their count, two latches.
  constexpr uint Registers = 35 + 8 + 164 + 16;
  Console console;
  console.write({{BGP, 0xe4}, {OBP0, 0xe4}});
  paint(0x8000, 0, "12312312");
  for (uint entry = 0; entry < 10; entry++) place(entry, entry * 15 - 4, 0, 0);
  bus.write(LCDC, Display | Background | Objects);
  console.run(Console::Frame + 100);
  console.interface().serialize();  // the units meet, and a second save finds them so
  ASSERT_EQ(bus.read(STAT) & 3, 3) << "in the transfer";
  serializer saved = console.interface().serialize();
  Bytes state = Tests::exactCopy(saved), picture = Tests::stateOf(ppu);
  serializer supplement;
  ppu.serializeSupplement(supplement);

  auto found = std::search(state.begin(), state.end(), picture.begin(), picture.end());
  ASSERT_NE(found, state.end());
  uint pictureEnd = found - state.begin() + picture.size();
  const std::pair<uint, uint> fields[] = {{pictureEnd - Registers, pictureEnd},
                                          {state.size() - supplement.size(), state.size()}};
  for (auto [begin, end] : fields) {
    for (uint at = begin; at < end; at++) {
      for (uint32 value : {0x7fff'fff8u, 0x8000'0000u, 0xffff'ffffu}) {
        Bytes damaged = state;
        for (uint index = 0; index < 4 && at + index < end; index++) damaged[at + index] = value >> 8 * index;
        serializer load{damaged.data(), uint(damaged.size())};
        ASSERT_TRUE(console.interface().unserialize(load));
        console.run(2 * Console::Line);
        EXPECT_LT(bus.read(LY), 154) << at - begin;
      }
    }
  }
}

TEST_F(GameBoyPpu, TheOamDmaTakesACycleForEachByte) {
  for (uint offset = 0; offset < 160; offset++) bus.write(0xc100 + offset, offset + 1);
  console.write({{DMA, 0xc1}});
  console.run(4);
  EXPECT_EQ(bus.read(OAM + 5), 0);
  console.run(4);
  bus.write(OAM, 0x77);
  EXPECT_EQ(console.runUntil([] { return bus.read(OAM) != 0xff; }), 640u);
  EXPECT_EQ(bus.read(OAM), 1);
  EXPECT_EQ(bus.read(OAM + 159), 160);
}

// The DMA reads work RAM, on the external bus, from the second machine cycle after its start. ROM and work
// RAM read the byte that it moves in that cycle, byte n of the source being FF - n, and a write there is
// lost; video RAM, high RAM and, once it is over, work RAM read as they are; object memory reads FF.
TEST(GameBoyOamDma, TheProcessorFindsTheExternalBusTaken) {
  const Bytes during = {0xf9, 0x44, 0x55, 0xff, 0xfe, 0xfd, 0x60, 0x23};
  const Bytes after = {0x66, 0xff, 0xfe, 0x60, 0x11};
  Console console(Bytes{});
  Bytes findings = console.findings("oam-dma.gb", 13, 4 * Console::Frame);
  EXPECT_EQ(Bytes(findings.begin(), findings.begin() + 8), during);
  EXPECT_EQ(Bytes(findings.begin() + 8, findings.end()), after);
}

// Pages C1 and C2 of work RAM, whose byte n is n + 1 and 80 + n.
void fillSources() {
  for (uint offset = 0; offset < 160; offset++)
    Console::write({{0xc100 + offset, offset + 1}, {0xc200 + offset, 0x80 + offset}});
}

Bytes objectMemory() {
  Bytes bytes;
  for (uint offset = 0; offset < 160; offset++) bytes.push_back(bus.read(OAM + offset));
  return bytes;
}

Bytes page(uint8 first) {
  Bytes bytes;
  for (uint offset = 0; offset < 160; offset++) bytes.push_back(first + offset);
  return bytes;
}

// Restarted before its last byte has moved, the old transfer moves one more in the cycle in which the new one
// starts, and object memory stays closed. Once its last byte has moved, it gives way.
TEST(GameBoyOamDma, ARestartKeepsTheOldTransfersBusForACycle) {
  const std::pair<uint, uint8> cases[] = {{1, 0xff}, {5, 0xff}, {160, 0xff}, {161, 0x01}};
  for (auto [cycles, found] : cases) {
    Console console;
    fillSources();
    console.write({{DMA, 0xc1}});
    console.run(4 * cycles);
    console.write({{DMA, 0xc2}});
    console.run(4);
    EXPECT_EQ(bus.read(OAM), found) << cycles;
    console.run(4);
    EXPECT_EQ(bus.read(OAM), 0xff) << cycles;
    console.run(4 * 160);
    EXPECT_EQ(objectMemory(), page(0x80)) << cycles;
  }
}

// A state saved in the vertical blank, with object memory open, at each point of a restarted transfer in
// turn, the restart's first cycle among them: what object memory shows, cycle by cycle, is the same after
// loading it.
TEST(GameBoyOamDma, AStateSavedMidTransferGoesOnAsTheMachineWould) {
  auto watch = [](Console& console) {
    Bytes shown;
    for (uint cycle = 0; cycle < 170; cycle++, console.run(4)) shown.push_back(bus.read(OAM + 9));
    return shown;
  };
  for (uint delay = 0; delay < Console::Line / 4; delay++) {
    Console console;
    fillSources();
    bus.write(LCDC, 0x80);
    console.runUntil([] { return bus.read(LY) == 145; });
    console.run(4 * delay);
    console.write({{DMA, 0xc1}});
    console.run(4 * 11);
    console.write({{DMA, 0xc2}});
    serializer saved = console.interface().serialize();
    Bytes straight = watch(console);
    serializer state{saved.data(), saved.size()};
    ASSERT_TRUE(console.interface().unserialize(state));
    EXPECT_EQ(watch(console), straight) << delay;
  }
}

// A halted processor lets the picture unit run a whole blank frame at once; the DMA ends in it all the same.
// Pages E0 to FF are work RAM's echo, which sees only the low 13 address lines, FF among them.
TEST(GameBoyOamDma, AWholeTransferInOneStretch) {
  const std::pair<uint8, uint8> cases[] = {{0xc1, 0x01}, {0xe1, 0x01}, {0xff, 0x40}};
  for (auto [source, first] : cases) {
    Console console({HALT}, Console::Model::GameBoy);
    fillSources();
    for (uint offset = 0; offset < 160; offset++) bus.write(0xdf00 + offset, 0x40 + offset);
    console.write({{DMA, source}});
    system.run();
    EXPECT_EQ(objectMemory(), page(first)) << uint(source);
  }
}

TEST_F(GameBoyPpu, TheBackgroundScrollsAndWraps) {
  paint(0x8ff0, 2, "01230123");
  paint(0x9010, 2, "33221100");
  console.write({{0x9c00 + 31, 0xff}, {0x9c00, 0x01}, {SCX, 251}, {SCY, 250}, {BGP, 0x1b}});
  draw(Background | HighMap);
  EXPECT_EQ(shades(0, 8, 14), "03210001122333");
}

TEST_F(GameBoyPpu, TheWindowCoversTheBackgroundFromItsCorner) {
  for (uint row = 0; row < 8; row++) paint(0x8000, row, "11111111");
  paint(0x8010, 0, "23023023");
  console.write({{0x9c00, 1}, {WX, 7 + 21}, {WY, 30}});
  draw(Background | LowTiles | Window | HighWindowMap);
  EXPECT_EQ(shades(19, 29, 11), "11111111111");
  EXPECT_EQ(shades(19, 30, 11), "11230230231");
}

TEST_F(GameBoyPpu, ObjectsFlipTakeTheirPaletteAndCanHideBehindTheBackground) {
  paint(0x8020, 0, "12300000");
  paint(0x8040, 0, "10101010");
  bus.write(0x9800 + 4, 4);
  place(0, -1, 0, 3);
  place(1, 8, 0, 2, FlipX);
  place(2, 16, -15, 2, FlipY | Palette1);
  place(3, 32, 0, 2, Behind);
  draw(Background | LowTiles | Objects | TallObjects);
  EXPECT_EQ(shades(0, 0, 20), "23000000000003212100");
  EXPECT_EQ(shades(32, 0, 4), "1210");
}

TEST_F(GameBoyPpu, TheFirstTenObjectsAreDrawnWithTheLeftmostOnTop) {
  for (uint tile = 1; tile <= 3; tile++) paint(0x8000 + tile * 16, 0, std::string(8, '0' + tile));
  for (uint entry = 0; entry < 11; entry++) place(entry, entry * 8, 0, 1);
  // The exchange that brings the third to the front leaves the first behind the second.
  place(20, 5, 20, 1);
  place(21, 5, 20, 2);
  place(22, 3, 20, 3);
  draw(Objects);
  EXPECT_EQ(shades(78, 0, 4), "1100");
  EXPECT_EQ(shades(2, 20, 12), "033333333220");
}

// Rows hold F0 F0 n n CC CC n n; the search blends a spoiled row with the one before it, bit by bit.
TEST(GameBoyPpuCorruption, AnAddressInTheObjectPageSpoilsTheRowBeingSearched) {
  auto row = [](uint8 first, uint8 n) { return Bytes{first, first, n, n, 0xcc, 0xcc, n, n}; };
  auto rows = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  Bytes untouched = rows({row(0xf0, 3), row(0xf0, 4), row(0xaa, 5)});
  // A write takes ((a ^ c) & (b ^ c)) ^ c, a read b | (a & c), with a = AA, b = F0 and c = CC; both copy the
  // rest of the row before. Reading while counting first spreads the row before over its neighbours.
  Bytes written = rows({row(0xf0, 3), row(0xf0, 4), row(0xe8, 4)});
  Bytes read = rows({row(0xf0, 3), row(0xf0, 4), row(0xf8, 4)});
  Bytes counted = rows({row(0xf0, 4), row(0xf0, 4), row(0xf0, 4)});
  const Bytes cases[] = {written, read, counted, written, untouched, untouched};

  Console console(Bytes{});
  Bytes findings = console.findings("oam-bug.gb", 6 * 24, 16 * Console::Frame);
  for (uint index = 0; index < 6; index++)
    EXPECT_EQ(Bytes(findings.begin() + index * 24, findings.begin() + index * 24 + 24), cases[index])
        << index;
}

// Object memory as the program fills it: byte 0 is 0, and each next byte five times the last plus one.
Bytes filledObjectMemory() {
  Bytes bytes{0};
  while (bytes.size() < 160) bytes.push_back(bytes.back() * 5 + 1);
  return bytes;
}

enum class Spoiling { Read, Write, ReadAndCount };

// The 20 rows of eight bytes that the search reads, a machine cycle each, as four 16-bit words. An access in
// the cycle in which it reads a row spoils it from the row before; row 0, with none before it, stays whole.
// Reading while counting first spoils the row before from its neighbours and spreads it over both, except
// in the first four rows and the last.
Bytes spoiled(Bytes oam, Spoiling spoiling, int row) {
  if (row < 1 || row >= 20) return oam;
  auto word = [&](int r, int w) -> uint16 { return oam[r * 8 + w * 2] | oam[r * 8 + w * 2 + 1] << 8; };
  auto setWord = [&](int r, int w, uint16 value) {
    oam[r * 8 + w * 2] = byte(value, 0);
    oam[r * 8 + w * 2 + 1] = byte(value, 1);
  };
  auto copyRow = [&](int from, int to, int firstWord) {
    for (int w = firstWord; w < 4; w++) setWord(to, w, word(from, w));
  };
  if (spoiling == Spoiling::ReadAndCount && row >= 4 && row < 19) {
    uint16 a = word(row - 2, 0), b = word(row - 1, 0), c = word(row, 0), d = word(row - 1, 2);
    setWord(row - 1, 0, (b & (a | c | d)) | (a & c & d));
    copyRow(row - 1, row - 2, 0);
    copyRow(row - 1, row, 0);
  }
  uint16 a = word(row, 0), b = word(row - 1, 0), c = word(row - 1, 2);
  setWord(row, 0, spoiling == Spoiling::Write ? ((a ^ c) & (b ^ c)) ^ c : b | (a & c));
  copyRow(row - 1, row, 1);
  return oam;
}

// Each access in turn: in the first line, which does not search, where row 7 would be read; then at each
// cycle from the last of the first line to the first after the second line's search. The incrementer's
// count spoils as a write does, and a write as well as a count as a write alone.
TEST(GameBoyPpuCorruption, EachAccessSpoilsTheRowThatTheSearchReadsInItsCycle) {
  enum Access : uint8 {
    LD_A_HL = 0x7e,
    LD_HL_A = 0x77,
    INC_HL = 0x23,
    DEC_HL = 0x2b,
    LDI_A_HL = 0x2a,
    LDD_A_HL = 0x3a
  };
  const std::pair<Access, Spoiling> accesses[] = {
      {LD_A_HL, Spoiling::Read}, {LD_HL_A, Spoiling::Write},         {INC_HL, Spoiling::Write},
      {DEC_HL, Spoiling::Write}, {LDI_A_HL, Spoiling::ReadAndCount}, {LDD_A_HL, Spoiling::ReadAndCount}};
  const Bytes filled = filledObjectMemory();
  for (auto [opcode, spoiling] : accesses) {
    Bytes expected = filled;
    for (int row = -1; row <= 20; row++) {
      Bytes rows = spoiled(filled, spoiling, row);
      expected.insert(expected.end(), rows.begin(), rows.end());
    }
    Console console({LD_A, opcode, JP, 0x00, 0x01});
    Bytes found = console.findings("oam-search.gb", expected.size(), 8 * Console::Frame);
    for (uint moment = 0; moment < found.size() / 160; moment++) {
      auto at = [&](const Bytes& bytes) {
        return Bytes(bytes.begin() + moment * 160, bytes.begin() + moment * 160 + 160);
      };
      EXPECT_EQ(at(found), at(expected)) << std::hex << uint(opcode) << std::dec << " " << moment;
    }
  }
}

TEST(GameBoyColorPpu, AttributesChooseBankFlipPaletteAndPriority) {
  Console console({HALT}, Console::Model::GameBoyColor);
  paint(0x8010, 0, "11111111");
  console.write({{VBK, 1}, {0x9800, Bank1 | FlipX | FlipY | 2}, {0x9801, Bank1 | FlipY | Behind | 2}});
  paint(0x8000, 7, "10000000");
  place(0, 7, 0, 1, 3);
  place(1, 14, 0, 1, 0);
  console.write(
      {{BGPI, 0x80 | 18}, {BGPD, 0x1f}, {BGPD, 0x80}, {OBPI, 0x80 | 26}, {OBPD, 0x00}, {OBPD, 0x7c}});
  EXPECT_EQ(bus.read(OBPI), 0x80 | 28);

  constexpr uint32 Red = 0xff0000, Blue = 0x0000ff;
  auto pixel = [&](uint8 control, uint x) {
    bus.write(LCDC, Display | LowTiles | control);
    system.run();
    return console.picture.at(x) & 0xffffff;
  };
  EXPECT_EQ(pixel(0, 7), Red);
  EXPECT_EQ(pixel(Background | Objects, 7), Blue);
  EXPECT_EQ(pixel(Background | Objects, 8), Red);
  EXPECT_EQ(pixel(Background | Objects, 14), Blue);
  EXPECT_EQ(pixel(Objects, 8), Blue);
}

}  // namespace
}  // namespace GameBoy
