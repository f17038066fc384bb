#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/frontend/probe.hpp"

namespace Tests {
namespace {

namespace fs = std::filesystem;

struct Saves : testing::Test, Player {
  void play(const std::string& name = "Game.sfc") {
    boot(Probe::image(), name);
    run();
  }

  uint starts(const std::string& name) const { return disk.read(name).at(Probe::Starts); }
  auto filesInSaveFolder() const { return std::distance(fs::directory_iterator(saveFolder), {}); }

  void unloadWithLittleRoom(void (*onSignal)(int)) {
    LittleRoom room(Probe::SaveSize / 2, onSignal);
    unload();
  }
};

TEST_F(Saves, SurviveEveryWayOfEndingAGame) {
  disk.write("saves/Game.srm", Probe::save(0));
  fs::permissions(disk.path("saves/Game.srm"), fs::perms(0600));
  play();
  unload();
  EXPECT_EQ(starts("saves/Game.srm"), 1);

  play();
  deinit();
  EXPECT_EQ(starts("saves/Game.srm"), 2);

  play();
  play("Other.sfc");
  Bytes save = battery();
  ASSERT_EQ(save.size(), Probe::SaveSize);
  EXPECT_EQ(save[Probe::Starts], 3);
  EXPECT_EQ(save.back(), Probe::save(0).back());
  EXPECT_EQ(fs::status(disk.path("saves/Game.srm")).permissions(), fs::perms(0600));
  EXPECT_EQ(filesInSaveFolder(), 2);
  EXPECT_EQ(errors, "");
}

TEST_F(Saves, AFullDiskKeepsTheOldOneAndIsLogged) {
  disk.write("saves/Game.srm", Probe::save(7));
  play();
  unloadWithLittleRoom(SIG_IGN);
  EXPECT_EQ(disk.read("saves/Game.srm"), Probe::save(7));
  EXPECT_EQ(filesInSaveFolder(), 1);
  EXPECT_EQ(errors, "Failed to save " + saveFolder + "/Game.srm: File too large.\n");
}

TEST_F(Saves, AWriterKilledHalfwayKeepsTheOldOne) {
  disk.write("saves/Game.srm", Probe::save(7));
  play();
  EXPECT_EXIT(unloadWithLittleRoom([](int) { std::raise(SIGKILL); }), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(disk.read("saves/Game.srm"), Probe::save(7));
  EXPECT_EQ(battery().at(Probe::Starts), 8);
}

TEST_F(Saves, ALinkedOneStaysLinkedEvenBeforeItExists) {
  disk.write("cloud/other", "");
  fs::create_symlink("../cloud/Mine", disk.path("saves/Game.srm"));
  play();
  unload();
  uint8 first = starts("cloud/Mine");
  play();
  unload();
  EXPECT_EQ(starts("cloud/Mine"), uint8(first + 1));
  EXPECT_TRUE(fs::is_symlink(disk.path("saves/Game.srm")));
}

TEST_F(Saves, ADownloadedLinkCannotReachOtherFiles) {
  disk.write("home/.profile", "mine");
  disk.write("games/Game.sfc/program.rom", Probe::image());
  fs::create_symlink("../../home/.profile", disk.path("games/Game.sfc/save.ram"));
  fs::create_symlink("../../home", disk.path("games/Game.sfc/away"));
  for (const char* name : {"save.ram", "away/.profile"}) {
    std::string manifest = Probe::Manifest;
    boot(bytesOf(manifest.replace(manifest.find("save.ram"), 8, name)), "Game.sfc/manifest.tml");
    errors.clear();
    unload();
    EXPECT_EQ(disk.readText("home/.profile"), "mine") << name;
    EXPECT_NE(errors, "") << name;
  }
}

TEST_F(Saves, AManifestMayGiveThemAnyNameInsideTheFolder) {
  disk.write("games/Game.sfc/program.rom", Probe::image());
  std::string manifest = Probe::Manifest;
  boot(bytesOf(manifest.replace(manifest.find("save.ram"), 8, "./battery.bin")), "Game.sfc/manifest.tml");
  unload();
  EXPECT_EQ(disk.read("games/Game.sfc/battery.bin").size(), Probe::SaveSize);
}

TEST_F(Saves, AManifestAmongOtherFilesCannotClaimThem) {
  disk.write("games/program.rom", Probe::image());
  disk.write("games/thesis.txt", "mine");
  for (const char* name : {"thesis.txt", ".profile", "./battery.bin", "battery.bin"}) {
    std::string manifest = Probe::Manifest;
    boot(bytesOf(manifest.replace(manifest.find("save.ram"), 8, name)), "download.tml");
    run();
    unload();
  }
  EXPECT_EQ(disk.readText("games/thesis.txt"), "mine");
  EXPECT_FALSE(disk.exists("games/.profile"));
  EXPECT_EQ(starts("games/battery.bin"), uint8(0xff + 2));
}

TEST_F(Saves, APipeIsNeitherWaitedForNorReplaced) {
  ASSERT_EQ(mkfifo(disk.path("saves/Game.srm").c_str(), 0600), 0);
  play();
  unload();
  EXPECT_TRUE(fs::is_fifo(disk.path("saves/Game.srm")));
  EXPECT_EQ(errors, "Failed to save " + saveFolder + "/Game.srm: it is not a regular file.\n");
}

}  // namespace
}  // namespace Tests
