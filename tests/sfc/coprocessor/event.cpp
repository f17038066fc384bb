/*
 * Builds boards that hold four games and checks which one the bus shows, how the countdown runs
 * and what happens with a wrong number of ROMs. The board function writes the manifest and its
 * files together, and each test boots them and works through the select and status registers.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

// The ROMs have different contents, so the bytes read tell which game is mapped. The empty fifth
// is only for the board with a ROM too many.
const Bytes Roms[] = {
    pattern(0x40000), pattern(0x80000, 1 << 24), pattern(0x80000, 2 << 24), pattern(0x100000, 3 << 24), {}};

Folder board(const std::string& attributes, uint roms = 4) {
  std::string text = "  event=" + attributes + R"(
    map=mcu address=00-3f,80-bf:8000-ffff
    map=mcu address=c1-ff:0000-ffff
    map address=c0,e0:0000
    map address=10,20:6000
    ram name=save.ram size=0x2000
      map address=70:0000-7fff
)";
  Folder files = {{"save.ram", pattern(0x2000)}};
  for (uint index = 0; index < roms; index++) {
    std::string name = "slot-" + std::to_string(index) + ".rom";
    text += "    rom name=" + name + " size=" + std::to_string(Roms[index].size()) + "\n";
    files[name] = Roms[index];
  }
  return game(text, files);
}

TEST(Event, TheSelectRegisterChoosesTheGame) {
  struct Case {
    uint select, address, rom, offset;
  };
  std::map<std::string, std::vector<Case>> boards;
  // Bank 0x12 starts at 0x12 * 0x8000 = 0x90000, beyond the 512 KiB of ROM 2, so 12:9234 wraps to
  // 0x11234.
  boards["CC92"] = {{0x00, 0x019234, 0, 0x09234}, {0x09, 0x029234, 1, 0x11234}, {0x05, 0x129234, 2, 0x11234},
                    {0x03, 0x1f9234, 3, 0xf9234}, {0x0c, 0x029234, 0, 0x11234}, {0x09, 0x829234, 0, 0x11234}};
  boards["PF94"] = {{0x09, 0x829234, 1, 0x11234}, {0x0c, 0x029234, 2, 0x29234}, {0x0a, 0x1f9234, 3, 0xf9234},
                    {0x05, 0x029234, 0, 0x11234}, {0x0c, 0x229234, 0, 0x11234}, {0x0c, 0xc31234, 2, 0x31234},
                    {0x0a, 0xe31234, 3, 0x31234}, {0x0a, 0xe39234, 0, 0x39234}};
  Machine machine;
  for (auto& [name, cases] : boards) {
    machine.bootIdle(board(name));
    for (auto [select, address, rom, offset] : cases) {
      machine.write(name == "CC92" ? 0xe00000 : 0x206000, select);
      EXPECT_EQ(machine.read(address, 8), Bytes(&Roms[rom][offset], &Roms[rom][offset + 8]))
          << name << std::hex << " " << select << " " << address;
    }
  }
}

TEST(Event, TheCountdownRunsFromTheLastStartAcrossSavesAndRestores) {
  Machine machine;
  machine.bootIdle(board("CC92 timer=2"));
  EXPECT_EQ(machine.read(0x700000, 4), Bytes(4, 0));
  // The board ticks just after frames 60, 120 and 180.
  machine.run();
  machine.write(0xe00000, 0x09);
  machine.run(65);
  // The first start would end at the tick after frame 120. This one, at frame 66, needs the ticks
  // after 120 and 180, so the flag must still be clear at 178 and set at 182.
  machine.write(0xe00000, 0x09);
  for (uint frame = 66; frame < 178; frame++) {
    Bytes state = machine.saveState();
    // Going back to the state just saved must neither lose nor repeat a part of the countdown.
    if (frame % 16 == 0) machine.loadState(state);
    machine.run();
  }
  EXPECT_EQ(machine.read(0xc00000), 0x00);
  machine.run(4);
  EXPECT_EQ(machine.read(0xc00000), 0x02);
  EXPECT_EQ(machine.read(0x106000), 0x02);
}

TEST(Event, ABoardWithoutExactlyFourRomsIsLeftOutAndKeepsItsSave) {
  for (uint roms : {3, 5}) {
    Machine machine;
    // A complete board runs first, so a mapping left behind by it would show up in the read below.
    machine.boot(board("CC92"));
    machine.bootIdle(board("CC92", roms));
    machine.run();
    EXPECT_EQ(machine.read(0x018000, 4), Bytes(4, 0xfe));  // the idle loop's last byte
    machine.interface.unload();
    EXPECT_EQ(machine.folders[1]["save.ram"], pattern(0x2000));
  }
}

}  // namespace
}  // namespace Tests
