/*
 * Loads games in the ways a host may hand them over, and checks where their saves go, where
 * firmware is sought and what is said on failure. Most tests rest on expectToPlay(), which plants
 * a save, plays for a frame and expects the save back with one more start counted. The others read
 * the errors and the log, which gather over several loads, so they are cleared where an old
 * message could mislead.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "kesl/hash/sha256.hpp"
#include "tests/frontend/probe.hpp"

namespace Tests {
namespace {

Bytes joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The 512 zero bytes in front move everything in the image up by 0x200.
Bytes withCopierHeader(const Bytes& image) { return joined(Bytes(512), image); }

struct Loading : testing::Test, Player {
  bool logged(const std::string& text) const { return log.find(text) != log.npos; }
  bool complained(const std::string& text) const { return errors.find(text) != errors.npos; }

  // The game loads, finds its save at this place, runs, and leaves the save there again.
  void expectToPlay(const char* path, const Bytes& contents, const std::string& save) {
    // The planted save holds 41 starts, so 42 afterwards proves both that it was read and that it
    // was written back. It must be on disk before the load.
    disk.write(save, Probe::save(41));
    errors.clear();
    // A failed assertion leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(load(path, contents)) << save << "\n" << errors;
    run();
    unload();
    EXPECT_EQ(disk.read(save).at(Probe::Starts), 42) << save;
    EXPECT_EQ(errors, "");
  }

  void installSuperGameBoy(const std::string& folder) {
    disk.write(folder + "/program.rom", built("standins/SGB.sfc/program.rom"));
    disk.write(folder + "/sgb1.boot.rom", built("standins/SGB.sfc/sgb1.boot.rom"));
  }

  Bytes image = Probe::image();
};

TEST_F(Loading, ARawImageIsSavedUnderItsOwnName) {
  // Only the last suffix is dropped, so the dot in v1.1 stays in the name of the save. The next
  // line does the same with a suffix in capitals.
  expectToPlay("/nowhere/Game v1.1.sfc", image, "saves/Game v1.1.srm");
  expectToPlay("/nowhere/Copied.SMC", withCopierHeader(image), "saves/Copied.srm");

  std::ranges::replace(saveFolder, '/', '\\');
  expectToPlay("C:\\roms\\Slashes.sfc", image, "saves/Slashes.srm");

  // Without a save folder, the save goes beside the game.
  saveFolder.clear();
  expectToPlay(disk.path("games/Beside.sfc").c_str(), image, "games/Beside.srm");
}

TEST_F(Loading, AnImageWithoutAPathIsKnownByItsDigest) {
  // The digest is a temporary, but its text is copied into the string before the statement ends.
  std::string folder = Hash::SHA256(image.data(), image.size()).digest().data() + std::string(".sfc/");
  ASSERT_TRUE(load(nullptr, image));
  EXPECT_EQ(battery(folder + "srm").size(), Probe::SaveSize);
  expectToPlay("", image, "saves/" + folder + "srm");

  // With command 31 refused, the save moves to the data folder under the same digest.
  refused = {31};
  expectToPlay(nullptr, image, "data/tovik/" + folder + "srm");
}

TEST_F(Loading, AGameFolderKeepsItsSaveHoweverItIsOpened) {
  auto rom = disk.write("games/Game.sfc/program.rom", image);
  auto manifest = disk.write("games/Game.sfc/manifest.tml", "not the manifest to use");
  expectToPlay(rom.c_str(), {}, "games/Game.sfc/save.ram");
  // The manifest on disk holds unusable text, so this plays only if the host's bytes are preferred
  // to the file.
  expectToPlay(manifest.c_str(), bytesOf(Probe::Manifest), "games/Game.sfc/save.ram");

  // Without the host's bytes, and without a suffix to derive a manifest by, the folder's own is read.
  rom = disk.write("games/Plain/program.rom", image);
  manifest = disk.write("games/Plain/manifest.tml", Probe::Manifest);
  expectToPlay(rom.c_str(), image, "games/Plain/save.ram");
  expectToPlay(manifest.c_str(), {}, "games/Plain/save.ram");

  auto before = std::filesystem::current_path();
  // The path is now a bare file name, whose folder must come from the current directory. That
  // directory belongs to the whole process and is put back below, which happens even if the
  // assertion in expectToPlay() fails.
  std::filesystem::current_path(disk.path("games/Plain"));
  expectToPlay("manifest.tml", bytesOf(Probe::Manifest), "games/Plain/save.ram");
  std::filesystem::current_path(before);
}

TEST_F(Loading, AFailureLeavesNothingBehindForTheNextGame) {
  // A first game is played and unloaded, so that there is something that could be left behind.
  expectToPlay("First.sfc", image, "saves/First.srm");

  // This folder has no ROM, and must not be given the one that was just imported, nor one that lies among
  // the firmware.
  disk.write("games/Broken.sfc/save.ram", "short");
  disk.write("system/program.rom", image);
  EXPECT_FALSE(insert(bytesOf(Probe::Manifest), "Broken.sfc/manifest.tml"));
  EXPECT_EQ(errors, "Failed to open required file " + disk.path("games/Broken.sfc/program.rom.\n"));
  EXPECT_EQ(core.serialize_size(), 0u);
  unload();
  // Unloading after the failed load must not write over the save that was there.
  EXPECT_EQ(disk.readText("games/Broken.sfc/save.ram"), "short");

  expectToPlay("Second.sfc", image, "saves/Second.srm");
  // The third game repeats the check after deinit(), when the library has to start anew.
  deinit();
  expectToPlay("Third.sfc", image, "saves/Third.srm");
}

TEST_F(Loading, WhatCannotBeRunFailsWithAMessage) {
  Bytes gameBoy = built("programs/gb/scene.gb");
  disk.write("games/Pocket.gba/program.rom", image);
  // Where the contents are the probe's image, which plays under other names, the name is what is
  // refused. The Game Boy game fails because no Super GameBoy has been installed in this test.
  std::pair<std::string, Bytes> games[] = {
      {"Empty.sfc", {}},
      {"Short.sfc", Bytes(100)},
      {"Suffixless", image},
      {"Advance.gba", image},
      {"Upper case.GB", gameBoy},
      {"Archive.zip", image},
      {"No cartridge.gb", gameBoy},
      {"Game.sfc/manifest.tml", bytesOf("nonsense")},
      {"Pocket.gba/program.rom", image},
  };
  for (auto& [name, contents] : games) {
    errors.clear();
    EXPECT_FALSE(insert(contents, name)) << name;
    EXPECT_NE(errors, "") << name;
  }
  EXPECT_FALSE(logged("game.zip"));

  // This game claims a size but has no data.
  Libretro::GameInfo noData{"Game.sfc", nullptr, 0x20000, nullptr};
  EXPECT_FALSE(core.load_game(&noData));
  EXPECT_FALSE(core.load_game(nullptr));
  refused = {10};
  EXPECT_FALSE(insert(image));
}

TEST_F(Loading, FirmwareIsSoughtInThreePlacesAndNamedWhenMissing) {
  image[Probe::Chipset] = 0x03;  // DSP-1
  // The copy is made after the chipset byte is changed, so that it asks for the firmware too.
  Bytes copied = withCopierHeader(image);
  disk.write("data/tovik/dsp1b.program.rom", Bytes(0x1800));
  EXPECT_FALSE(insert(copied));
  EXPECT_EQ(errors, "Could not find missing file: dsp1b.data.rom.\nFailed to import game with Orvane.\n");

  // The files of earlier passes stay in place, so each pass shows that its folder is preferred to
  // those before it: system over config, and config over data.
  for (std::string folder : {"data/tovik/", "config/tovik/", "system/"}) {
    auto path = disk.write(folder + "dsp1b.data.rom", Bytes(0x800));
    // The save is set back to 0 starts, so each pass must end at 1.
    disk.write("saves/Game.srm", Probe::save(0));
    boot(copied);
    EXPECT_TRUE(logged("Found missing ROM in: " + path)) << folder;
    run();
    EXPECT_EQ(battery().at(Probe::Starts), 1) << folder;
  }
  // A game folder without its firmware is given it as well.
  boot(image, "Folder.sfc/program.rom");

  // The short file goes into the system folder, the one preferred of the three, although whole
  // copies remain in the others.
  disk.write("system/dsp1b.data.rom", Bytes(0x10));
  EXPECT_FALSE(insert(copied));
  EXPECT_TRUE(complained("ROM image is missing data: dsp1b.program.rom"));
}

TEST_F(Loading, ABoardBootsWithItsSlotsEmpty) {
  auto path = disk.path("games/Slotted.sfc/manifest.tml");
  // The folder holds the program alone, with nothing for the slot that the manifest adds.
  disk.write("games/Slotted.sfc/program.rom", image);
  std::string slot = "  bsmemory\n    map address=c0-ef:0000-ffff\n";
  expectToPlay(path.c_str(), bytesOf(Probe::Manifest + slot), "games/Slotted.sfc/save.ram");
}

TEST_F(Loading, AGameBoyGameGoesIntoThePreferredSuperGameBoy) {
  Bytes game = built("programs/gb/scene.gb");
  refused = {15};
  // The folders run from the least to the most preferred. Each is installed beside the earlier
  // ones and must be chosen over them.
  for (std::string folder : {"Super GameBoy.sfc", "SGB.sfc", "SGB1.sfc"}) {
    installSuperGameBoy("system/" + folder);
    log.clear();
    boot(game, "Game.gb");
    EXPECT_TRUE(logged("Trying to read file " + disk.path("system/" + folder))) << folder;
  }
  run(60);
  Tools::Frame fromImage = frame;
  EXPECT_GT(std::set(frame.pixels.begin(), frame.pixels.end()).size(), 3u);

  refused = {};
  deinit();
  installSuperGameBoy("system/SGB2.sfc");
  // The option has to win over the three cartridges that are still installed.
  setOption("tovik_sfc_sgb_bios", "SGB2.sfc/");
  setOption("tovik_sfc_color_emulation", "ON");
  boot(game, "Folder.gb/program.rom");
  EXPECT_TRUE(logged("Trying to read file " + disk.path("system/SGB2.sfc")));
  run(60);
  // The picture must be the same from a game folder in the other cartridge, even with colour
  // emulation switched on.
  EXPECT_TRUE(frame == fromImage);

  // The cartridge by itself must not find the last game still in its slot.
  EXPECT_FALSE(load(disk.path("system/SGB2.sfc/program.rom")));
}

// A few bytes of an archive can unpack to such files. These are sparse, and take no room.
TEST_F(Loading, FilesOfGigabytesAreRefusedUnread) {
  auto huge = [&](const std::string& name) {
    // The size is 4 GiB less 1 MiB, so it still fits in 32 bits.
    std::filesystem::resize_file(disk.write(name, ""), 0xfff00000);
  };
  for (auto name : {"Game.sfc/manifest.tml", "Game.sfc/program.rom", "Game.sfc/data.rom"}) huge(name);
  EXPECT_FALSE(load(disk.path("Game.sfc/manifest.tml").c_str(), {}));
  EXPECT_FALSE(load(disk.path("Game.sfc/program.rom").c_str(), {}));

  for (auto name : {"system/dsp1b.program.rom", "system/dsp1b.data.rom"}) huge(name);
  // The image comes without firmware appended, which sends the search to the huge files in the
  // system folder.
  EXPECT_FALSE(insert(program("sfc/coprocessor/necdsp")));
  // An ordinary game must still boot after the refusals.
  boot(Probe::image());
}

}  // namespace
}  // namespace Tests
