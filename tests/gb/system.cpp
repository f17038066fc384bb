/*
 * Checks the machine as a whole through its states, its cheats and its colours. The state tests
 * save through the console's interface, then cut or alter the bytes and load them back into the
 * same machine. They work on the shared cpu, ppu, cartridge, system and bus, so each test sets up
 * its own Console before it touches them.
 */
#include "gb/apu/apu.hpp"
#include "gb/cartridge/cartridge.hpp"
#include "gb/ppu/ppu.hpp"
#include "tests/gb/console.hpp"
#include "tests/support/state.hpp"

namespace GameBoy {
namespace {

using Tests::stateSize;

TEST(GameBoySystem, StatesHaveTheirFixedSizes) {
  Console console;
  EXPECT_EQ(stateSize(cpu), 33010u);
  EXPECT_EQ(stateSize(apu), 184u);
  // Thread, memories, palettes, registers, two pixels, ten objects and their count, two latches.
  EXPECT_EQ(stateSize(ppu), 48u + 16384 + 160 + 12 + 128 + 35 + 8 + 164 + 16);

  const std::pair<std::string, uint> mappers[] = {{"MBC0", 0},  {"MBC1", 4}, {"MBC1M", 2}, {"MBC2", 2},
                                                  {"MBC3", 17}, {"MBC5", 4}, {"MBC6", 5},  {"MBC7", 7},
                                                  {"MMM01", 5}, {"HuC1", 4}, {"HuC3", 3},  {"TAMA", 17}};
  for (auto [name, size] : mappers) {
    console.boot(" mapper=" + name + "\n  ram size=32\n  rtc size=8");
    // The RAM and clock sizes come from the manifest just booted, so only the last term varies:
    // MBC3 gives 32 + 8 + 1 + 17 = 58.
    EXPECT_EQ(stateSize(cartridge), 32 + 8 + 1 + size) << name;
  }
}

TEST(GameBoySystem, AForeignOrShortStateIsRefused) {
  Console console({HALT}, Console::Model::GameBoy);
  serializer saved = console.interface().serialize();
  // Flips the lowest bit of one byte and drops some bytes from the end, in a copy, so that each
  // call starts from the same good state.
  auto accepts = [&](uint spoiled, uint missing) {
    Bytes bytes(saved.data(), saved.data() + saved.size() - missing);
    bytes[spoiled] ^= 1;
    serializer state{bytes.data(), uint(bytes.size())};
    return console.interface().unserialize(state);
  };
  constexpr uint Signature = 0, Version = 4, Hash = 20;
  EXPECT_FALSE(accepts(Signature, 0));
  EXPECT_FALSE(accepts(Version, 0));
  // A changed hash alone is accepted, as the next check shows, so this refusal comes from the
  // missing byte.
  EXPECT_FALSE(accepts(Hash, 1));
  EXPECT_TRUE(accepts(Hash, 0));
}

// A state that ends before its supplement was saved where a line was about to begin, and one that ends
// before its appendix lacks the processor's later details as well.
TEST(GameBoySystem, AStateWithoutItsAppendixOrSupplementLoadsAndLeavesWhatItLacksAsAtPower) {
  Console console({HALT});
  // Saved only for their lengths, which count back from the end of a state: the supplement is
  // last, the appendix just before it.
  serializer appendix, supplement;
  system.serializeAppendix(appendix);
  system.serializeSupplement(supplement);
  bus.write(LCDC, 0x80);
  console.run(3 * Console::Line + 100);
  console.interface().serialize();  // the units meet, and a second save finds them so
  // Set after the machine has run and unlike their values at power, so that a load shows whether
  // they came from the state.
  cpu.r.haltBug = true;
  cpu.status.timerReload = 3;
  serializer saved = console.interface().serialize();
  auto load = [&](uint missing) {
    serializer state{saved.data(), saved.size() - missing};
    return console.interface().unserialize(state);
  };
  // This runs the machine into the next line, so each measurement needs a fresh load before it.
  auto untilTheNextLine = [&] {
    uint8 line = bus.read(LY);
    return console.runUntil([&] { return bus.read(LY) != line; });
  };
  ASSERT_TRUE(load(0));
  EXPECT_TRUE(cpu.r.haltBug);
  EXPECT_EQ(cpu.status.timerReload, 3);
  uint rest = untilTheNextLine();
  ASSERT_TRUE(load(supplement.size()));
  EXPECT_TRUE(cpu.r.haltBug);
  // The save was about 100 clocks into a line of 456, leaving some 356; without the supplement the
  // whole line is still to come.
  EXPECT_NEAR(untilTheNextLine(), rest + 100, 4) << "the line begins again";
  // A supplement cut short is refused, though one left out altogether is not.
  EXPECT_FALSE(load(1));
  ASSERT_TRUE(load(supplement.size() + appendix.size()));
  EXPECT_FALSE(cpu.r.haltBug);
  EXPECT_EQ(cpu.status.timerReload, 0);
}

TEST(GameBoySystem, TheFirstMatchingCheatReplacesARead) {
  Console console;
  // The first cheat applies only while the byte is 05, so the 0 there at first falls through to
  // the second; once 5 is written both match, and the earlier wins.
  console.interface().cheatSet({"c000=05?11", "c000=22"});
  EXPECT_EQ(bus.read(0xc000), 0x22);
  bus.write(0xc000, 5);
  EXPECT_EQ(bus.read(0xc000), 0x11);
  console.boot("");
  EXPECT_EQ(bus.read(0xc000), 0x00);
}

TEST(GameBoySystem, ColourEmulationImitatesTheScreens) {
  Console console;
  EXPECT_EQ(console.monochrome.videoColor(1), 0xaaaa'aaaa'aaaau);
  EXPECT_EQ(console.color.videoColor(0x001f), 0xffff'0000'0000u);
  // The setting takes a boolean, and an integer is refused.
  EXPECT_FALSE(console.color.set("Color Emulation", 1));
  EXPECT_TRUE(console.color.set("Color Emulation", true));
  EXPECT_EQ(console.monochrome.videoColor(1), 0x5858'a0a0'2828u);
  EXPECT_EQ(console.color.videoColor(0x7fff), 0xf03c'f03c'f03cu);
  // The lowest step of green also lights red and blue a little.
  EXPECT_EQ(console.color.videoColor(0x0020), 0x0100'0601'0100u);
}

}  // namespace
}  // namespace GameBoy
