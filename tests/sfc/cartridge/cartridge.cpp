/*
 * Loads small made-up cartridges into a whole console and checks what their manifests lead to:
 * mapped memory, saved files, refusals and identification. The machine keeps folders by number and
 * records what is written, so a test can load, unload and then look at the files.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

Folder withRam(const std::string& attributes, const std::string& more = "") {
  return lorom(pattern(0x8000), "  ram " + attributes + "\n    map address=70:0000-7fff\n" + more);
}

TEST(Cartridge, BatteryRamSurvivesUnloadingAndBeingLoadedOver) {
  Machine machine;
  machine.bootIdle(withRam("name=save.ram size=0x800"));
  // The map is larger than the RAM, which repeats every $800 bytes, so this is byte 1.
  machine.write(0x700801, 0x42);
  // Loading over a running game must save its RAM first, with no call to unload().
  ASSERT_TRUE(machine.interface.load(1));
  Bytes expected(0x800, 0xff);
  expected[1] = 0x42;
  EXPECT_EQ(machine.folders[1]["save.ram"], expected);

  machine.bootIdle(machine.folders[1]);
  EXPECT_EQ(machine.read(0x700001), 0x42);
  machine.write(0x700002, expected[2] = 0x43);
  machine.interface.unload();
  EXPECT_EQ(machine.folders[1]["save.ram"], expected);
}

TEST(Cartridge, OnlyBatteryRamInsideTheFolderIsWritten) {
  // None of these may reach the folder: RAM that is volatile, empty or nameless, paths that lead
  // outside, and names that belong to the manifest, the ROM or the msu1 files.
  for (auto attributes :
       {"name=save.ram size=16 volatile", "name=save.ram size=0", "size=16", "name=/tmp/x size=16",
        "name=../x size=16", "name=a\\..\\..\\x size=16", "name=manifest.tml size=16",
        "name=./program.rom size=16", "name=film.bin size=16", "name=track-1.pcm size=16"}) {
    Machine machine;
    machine.boot(withRam(attributes, "  msu1\n    rom name=film.bin\n"));
    machine.interface.unload();
    EXPECT_TRUE(machine.written.empty()) << attributes;
  }
}

TEST(Cartridge, RomIsReadOnlyAndAMapLargerThanItsMemoryIsOpenBus) {
  Machine machine;
  machine.bootIdle(lorom(pattern(0x8000), "  ram size=16\n    map address=70:0000-7fff size=0x8000\n"));
  machine.write(0x018123, ~pattern(0x8000)[0x123]);
  EXPECT_EQ(machine.read(0x018123), pattern(0x8000)[0x123]);
  // The second byte falls past the 16 that exist and is dropped. Reading there gives the 1 left on
  // the bus by the byte before. Without a size in the map, the RAM would repeat instead.
  machine.write(0x70000f, Bytes{1, 2});
  EXPECT_EQ(machine.read(0x70000f, 2), (Bytes{1, 1}));
}

TEST(Cartridge, ABoardThatCannotBeBuiltFailsAndLeavesTheConsoleUsable) {
  std::string manyMaps = "  ram size=16\n";
  for (uint map = 0; map < 250; map++) manyMaps += "    map address=70:" + std::to_string(map) + "\n";
  // Among the sizes, 0x100000010 would pass as 16 if it were cut to 32 bits.
  Folder games[] = {
      {},
      {{"manifest.tml", bytesOf("board\n  rom name=\"unclosed\n")}},
      {{"manifest.tml", bytesOf("information\n  title: no board\n")}},
      game("  rom name=program.rom size=0x8000\n"),
      game("  rom name=../program.rom size=1\n", {{"../program.rom", {0}}}),
      withRam("name=save.ram size=0x1000001"),
      withRam("name=save.ram size=0x100000010"),
      lorom({0}, manyMaps),
  };
  Machine machine;
  // One machine takes them all in turn, so what a failed load leaves behind would show in the next
  // or in the final run.
  for (auto& game : games) {
    EXPECT_FALSE(machine.load(game));
    EXPECT_FALSE(machine.interface.loaded());
  }
  EXPECT_TRUE(machine.written.empty());
  machine.bootIdle();
  machine.run();
  EXPECT_EQ(machine.frames, 1);
}

TEST(Cartridge, IsKnownByTheDigestOfItsRom) {
  Machine machine;
  machine.boot(lorom(bytesOf("abc"), "information\n  title:  Three Letters\n"));
  EXPECT_STREQ(machine.interface.sha256().data(),
               "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_STREQ(machine.interface.title().data(), "Three Letters");
}

TEST(Cartridge, MemoriesFollowTheAnsweredPathButFirmwareAndClocksStayWithTheManifest) {
  Folder folder = withRam("name=save.ram size=16",
                          "  necdsp\n    prom name=p.rom\n    drom name=d.rom\n"
                          "  sharprtc\n    ram name=rtc.ram\n");
  Machine machine;
  machine.answers[1] = 7;
  // The ROM moves out of the manifest's folder, so the load succeeds only if it is looked for in
  // folder 7.
  machine.folders[7].insert(folder.extract("program.rom"));
  folder["p.rom"] = folder["d.rom"] = {0};
  ASSERT_TRUE(machine.load(folder));
  machine.interface.unload();
  EXPECT_TRUE(machine.folders[7].contains("save.ram"));
  EXPECT_TRUE(machine.folders[1].contains("rtc.ram"));
}

}  // namespace
}  // namespace Tests
