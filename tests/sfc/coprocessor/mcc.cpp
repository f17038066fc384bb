/*
 * Boots a cartridge whose mapper decides by one-bit registers where the ROM, the PSRAM and the
 * memory pack appear, and tells the three apart by their patterns. A register's number is the bank
 * of address 5000, and setting bit 7 of register 14 commits the others. The pack comes from slot
 * 3, so a test fills or empties that slot before booting.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

const Bytes Rom = pattern(0x100000, 1 << 24), Psram = pattern(0x80000, 2 << 24), Pack = pattern(0x180000);

struct Mcc : testing::Test {
  void boot() {
    machine.bootIdle(game(R"(  mcc
    map address=00-0f:5000
    map=mcu address=00-3f,80-bf:8000-ffff mask=0x408000
    map=mcu address=40-7d,c0-ff:0000-ffff
    rom name=program.rom size=0x100000
    ram name=download.ram size=0x80000
      map address=00-3f,80-bf:6000-7fff mask=0xe000
)",
                          {{"program.rom", Rom}, {"download.ram", Psram}}));
  }

  void bootWithPack() {
    machine.folders[3] = game("  rom name=program.rom size=0x180000\n", {{"program.rom", Pack}});
    boot();
  }

  void set(uint index, uint8 data) { machine.write(index << 16 | 0x5000, data); }

  bool shows(uint address, const Bytes& memory, uint offset) {
    return machine.read(address, 8) == Bytes(&memory[offset], &memory[offset + 8]);
  }

  Machine machine;
};

TEST_F(Mcc, TheCommittedRegistersDecideTheMap) {
  // In the split map an address loses bits 22 and 15: 0x1f9234 becomes 0x0f9234. Register 2 makes
  // the pack's map linear, so 0xc31234 gives 0x031234. Past the pack's 0x180000 bytes its last
  // half megabyte repeats: 0x781234 comes to 0x1c1234 and so to 0x141234.
  struct {
    std::set<uint> registers;
    uint address;
    const Bytes& memory;
    uint offset;
  } cases[] = {
      {{7}, 0x1f9234, Rom, 0x0f9234},     {{7}, 0x819234, Pack, 0x009234},
      {{8}, 0x829234, Rom, 0x011234},     {{8}, 0x029234, Pack, 0x011234},
      {{7, 8}, 0x219234, Pack, 0x109234}, {{7, 8}, 0xbf9234, Pack, 0x179234},
      {{}, 0x491234, Psram, 0x11234},     {{5}, 0x491234, Pack, 0x049234},
      {{5}, 0x521234, Psram, 0x21234},    {{6}, 0x521234, Pack, 0x091234},
      {{}, 0x631234, Pack, 0x119234},     {{3}, 0x631234, Psram, 0x31234},
      {{}, 0x779234, Psram, 0x79234},     {{}, 0x781234, Pack, 0x141234},
      {{}, 0xc31234, Pack, 0x019234},     {{2}, 0xc31234, Pack, 0x031234},
      {{2}, 0x119234, Pack, 0x119234},    {{1}, 0xc31234, Psram, 0x19234},
      {{1, 2}, 0xcb1234, Psram, 0x31234}, {{}, 0x036234, Psram, 0x06234},
  };
  bootWithPack();
  for (auto& [registers, address, memory, offset] : cases) {
    // 0x7f sets every bit but the top one, to show that bit 7 alone counts.
    for (uint index = 0; index < 14; index++) set(index, registers.contains(index) ? 0x80 : 0x7f);
    set(14, 0x80);
    EXPECT_TRUE(shows(address, memory, offset)) << std::hex << address << " " << offset;
  }
}

TEST_F(Mcc, NothingChangesBeforeACommitAndTheRomNever) {
  bootWithPack();
  machine.write(0x808000, ~Rom[0]);
  EXPECT_TRUE(shows(0x008000, Rom, 0));
  set(8, 0x12);
  set(14, 0x7f);
  // Register 8 already reads back its new value, though the map still follows the old one.
  EXPECT_EQ(machine.read(0x075000, 2, 0x10000), (Bytes{0x80, 0x12}));
  EXPECT_TRUE(shows(0x808000, Rom, 0));
  set(14, 0x80);
  EXPECT_TRUE(shows(0x808000, Pack, 0));
}

TEST_F(Mcc, AnEmptySlotHoldsBlankFlashAndOnlyThePsramIsSaved) {
  // Nothing of the last game's pack remains.
  machine.folders[3] = game("  rom type=mrom name=program.rom size=3\n", {{"program.rom", bytesOf("abc")}});
  boot();
  EXPECT_TRUE(machine.interface.sha256().beginsWith("ba7816bf8f01cfea"));
  machine.folders.erase(3);
  boot();
  EXPECT_TRUE(machine.interface.sha256().beginsWith("e3b0c44298fc1c14"));

  // The usual flash command to program one byte. df:7fff and 3f:ffff come to 0x2fffff and
  // 0x1fffff, equal below bit 20, so the read finds the byte.
  machine.write(0xc05555, 0xaa);
  machine.write(0xc02aaa, 0x55);
  machine.write(0xc05555, 0xa0);
  machine.write(0xdf7fff, 0x12);
  EXPECT_EQ(machine.read(0x3ffffe, 2), (Bytes{0xff, 0x12}));

  Bytes psram = Psram;
  machine.write(0x400001, ++psram[1]);
  // Restoring this state takes back the later write but keeps the earlier one, which must reach
  // the save file.
  Bytes state = machine.saveState();
  machine.write(0x400002, ~psram[2]);
  machine.loadState(state);
  machine.interface.unload();
  EXPECT_TRUE(machine.folders[1]["download.ram"] == psram);
  EXPECT_EQ(machine.written, std::set<std::string>{"download.ram"});
}

}  // namespace
}  // namespace Tests
