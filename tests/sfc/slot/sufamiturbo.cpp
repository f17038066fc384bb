/*
 * Checks an adapter with two cartridge slots, each with its own ROM and save RAM. Folders 4 and 5
 * hold the cartridges, filled before bootIdle or picked up later by load, and their saves are
 * looked at after unload. As a cartridge's ROM is the bytes of its title, the expected reads and
 * hash follow from the titles.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

constexpr uint RomA = 0x208000, RamA = 0x600000, RomB = 0x408000, RamB = 0x700000;
constexpr uint8 OpenBus = 0xfe;  // the idle loop's last byte

Folder adapter() {
  return game(R"(  sufamiturbo
    rom
      map address=20:8000-ffff mask=0x8000
    ram
      map address=60:0000-ffff
  sufamiturbo
    rom
      map address=40:8000-ffff mask=0x8000
    ram
      map address=70:0000-ffff
information
  title: Adapter
)");
}

// Its ROM is its title.
Folder medium(const std::string& title, uint ramSize, bool linkable = false) {
  return game("  rom name=program.rom size=" + std::to_string(title.size()) +
                  "\n  ram name=save.ram size=" + std::to_string(ramSize) + (linkable ? "\n  linkable" : "") +
                  "\ninformation\n  title: " + title + "\n",
              {{"program.rom", bytesOf(title)}});
}

TEST(SufamiTurbo, LinkedCartridgesAreOneGameWithTwoSaves) {
  Machine machine;
  machine.folders[4] = medium("ab", 2, true);
  machine.folders[5] = medium("c", 1);
  machine.bootIdle(adapter());
  EXPECT_STREQ(machine.interface.title().data(), "Adapter + ab + c");
  // The start of the SHA-256 of "abc", the two ROMs joined in slot order.
  EXPECT_TRUE(machine.interface.sha256().beginsWith("ba7816bf8f01cfea"));

  // Byte 2 of an address is its bank, so 0x60 goes to RamA + 1 and 0x70 to RamB, while the writes
  // to ROM must change nothing.
  for (uint address : {RomA, RomB, RamA + 1, RamB}) machine.write(address, byte(address, 2));
  EXPECT_EQ(machine.read(RomA, 3), bytesOf("aba"));
  EXPECT_EQ(machine.read(RomB), 'c');
  Bytes state = machine.saveState();
  // Clears RAM after the state was taken, so that the 0xff and 0x70 in the saves must come from
  // loading it.
  for (uint address : {RamA, RamB}) machine.write(address, 0);
  machine.loadState(state);
  machine.interface.unload();
  EXPECT_EQ(machine.folders[4]["save.ram"], (Bytes{0xff, 0x60}));
  EXPECT_EQ(machine.folders[5]["save.ram"], Bytes{0x70});
}

TEST(SufamiTurbo, TheAdapterBootsWhateverItsSlotsLack) {
  Folder withoutRom = medium("a", 0);
  withoutRom.erase("program.rom");
  std::pair<Folder, uint8> cases[] = {
      {medium("a", 0), 'a'}, {{}, OpenBus}, {withoutRom, 0xff}, {game(""), OpenBus}};
  Machine machine;
  // This cartridge stays in folder 5 throughout, but no case in slot 4 is linkable, so its ROM and
  // RAM must stay open bus.
  machine.folders[5] = medium("b", 1);
  for (auto& [folder, firstByte] : cases) {
    machine.interface.unload();
    machine.folders[4] = folder;
    machine.bootIdle(adapter());
    machine.run();
    EXPECT_EQ(machine.read(RomA), firstByte);
    for (uint address : {RamA, RomB, RamB}) EXPECT_EQ(machine.read(address), OpenBus);
  }
  machine.interface.unload();
  EXPECT_TRUE(machine.written.empty());
}

TEST(SufamiTurbo, StatesFollowTheSizeOfACartridgeLoadedLater) {
  Machine machine;
  machine.folders[4] = medium("a", 0x800);
  machine.bootIdle(adapter());
  uint size = machine.saveState().size();
  machine.folders[4] = medium("b", 0x2000);
  ASSERT_TRUE(machine.interface.load(4));
  EXPECT_FALSE(machine.interface.load(5));
  EXPECT_EQ(machine.read(RomA), 'b');
  // The save RAM alone differs in size: 0x2000 - 0x800 = 0x1800.
  EXPECT_EQ(machine.saveState().size(), size + 0x1800);
  EXPECT_TRUE(machine.continuesIdentically());

  machine.interface.unload();
  // Slot 4 can be loaded neither after unload nor in a console booted without the adapter.
  EXPECT_FALSE(machine.interface.load(4));
  machine.bootIdle();
  EXPECT_FALSE(machine.interface.load(4));
}

}  // namespace
}  // namespace Tests
