#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/frontend/file-events.hpp"
#include "tests/frontend/probe.hpp"

namespace Tests {
namespace {

namespace fs = std::filesystem;

// The program of recorder.s, which keeps the first pad's buttons in its battery RAM, with a Sharp clock or
// without one.
constexpr uint MapMode = 0x7fd5, Chipset = 0x7fd6, RamSize = 0x7fd8;

Bytes recorder(bool clock = false) {
  Bytes image = program("frontend/recorder");
  if (clock) {
    image[MapMode] = 0x35;
    image[Chipset] = 0x55;
    image[RamSize] = 3;
  }
  return image;
}

// The two bytes of the automatic read: B is the top bit, A the eighth.
const Bytes B = {0x00, 0x80}, A = {0x80, 0x00};

struct Saves : testing::Test, Player {
  void play(const std::string& name = "Game.sfc") {
    boot(Probe::image(), name);
    run();
  }

  uint starts(const std::string& name) const { return disk.read(name).at(Probe::Starts); }
  auto filesInSaveFolder() const { return std::distance(fs::directory_iterator(saveFolder), {}); }

  // What the recorder has left on the disk of the buttons.
  Bytes recorded() const {
    Bytes save = disk.read("saves/Game.srm");
    return save.size() < 2 ? save : Bytes(save.begin(), save.begin() + 2);
  }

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

// At 60 frames a second the console looks once a second, and writes two seconds after the last change. It
// looks at a frame when the next one begins.
TEST_F(Saves, AreWrittenWhileTheGamePlaysOnceItHasLeftThemAloneForTwoSeconds) {
  hold(0, {Tools::Joypad::B});
  boot(recorder());
  run(180);
  EXPECT_FALSE(disk.exists("saves/Game.srm"));
  run(1);
  EXPECT_EQ(recorded(), B);

  // A change is written no sooner than ten seconds after the last write.
  hold(0, {Tools::Joypad::A});
  run(599);
  EXPECT_EQ(recorded(), B);
  run(1);
  EXPECT_EQ(recorded(), A);
  EXPECT_EQ(errors, "");
}

// With run-ahead the host runs each frame, keeps a state, and runs on to show the next one. That frame is
// replaced by the state at the next, whatever its guess at the buttons was. Only the kept frames are play.
TEST_F(Saves, AreWrittenOnlyFromTheFramesThatTheHostKeeps) {
  boot(recorder());
  Bytes kept = saveState();
  bool guessWritten = false;
  auto play = [&](uint frames) {
    while (frames--) {
      ASSERT_TRUE(loadState(kept));
      hold(0, {Tools::Joypad::B});
      run();
      kept = saveState();
      hold(0, {Tools::Joypad::A});
      run();
      guessWritten |= recorded() == A;
    }
  };
  play(2 * 60 + 30);
  EXPECT_FALSE(disk.exists("saves/Game.srm"));
  play(30 + 1);
  EXPECT_EQ(recorded(), B);
  EXPECT_FALSE(guessWritten);
}

TEST_F(Saves, OutliveAHostThatIsKilled) {
  hold(0, {Tools::Joypad::B});
  boot(recorder());
  EXPECT_EXIT(
      {
        run(5 * 60);
        std::raise(SIGKILL);
      },
      testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(recorded(), B);
}

TEST_F(Saves, AClockIsWrittenWithTheBatteryRamButNeverAlone) {
  hold(0, {Tools::Joypad::B});
  boot(recorder(true));
  run(181);
  EXPECT_EQ(recorded(), B);
  Bytes clock = disk.read("saves/Game.rtc.ram");
  EXPECT_EQ(clock.size(), 16u);

  // Its seconds run on, and its file stays as it was.
  run(20 * 60);
  EXPECT_EQ(disk.read("saves/Game.rtc.ram"), clock);
  unload();
  EXPECT_NE(disk.read("saves/Game.rtc.ram"), clock);
}

TEST_F(Saves, AreNeverLookedForInTheFoldersThatAllGamesShare) {
  const char* names[] = {"srm", "rtc.ram", "msu1.rom", "track-1.pcm"};
  Bytes stray = {0x12, 0x34};
  for (const char* name : names) disk.write(std::string("system/") + name, stray);
  FileEvents opened(disk.path("system"), IN_OPEN);
  boot(recorder(true));
  run(2);
  unload();

  for (const char* name : names) EXPECT_NE(log.find(std::string("from 1: ") + name + " "), log.npos) << name;
  EXPECT_EQ(opened.names(), std::multiset<std::string>{});
}

// A host passes a game inside an archive with its path in the archive behind a '#', and names the game's
// files after the archive, as the core must for the two to find each other's. Elsewhere a '#' is part of a
// name.
TEST_F(Saves, OfAGameInAnArchiveAreNamedAfterTheArchive) {
  struct Case {
    const char* path;
    std::string name;
  } cases[] = {
      {"SA1 Test.zip#speed_test_v51.sfc", "SA1 Test"},
      {"No. #1, v1.2.ZIP#disc #2.zip/game.v1.sfc", "No. #1, v1.2"},
      {"Hits.7z#Hits #3.sfc", "Hits"},
      {"Take #2.sfc", "Take #2"},
  };
  saveFolder.clear();
  for (const Case& game : cases) {
    disk.write("games/" + game.name + ".srm", Probe::save(4));
    disk.write("games/" + game.name + ".msu1.rom", "data");
    FileEvents opened(disk.path("games"), IN_OPEN);
    ASSERT_TRUE(load(disk.path(std::string("games/") + game.path).c_str(), Probe::image())) << errors;
    run();
    unload();
    EXPECT_EQ(starts("games/" + game.name + ".srm"), 5) << game.path;
    EXPECT_TRUE(opened.names().contains(game.name + ".msu1.rom")) << game.path;
  }

  saveFolder = disk.path("saves");
  ASSERT_TRUE(load(disk.path("games/SA1 Test.zip#speed_test_v51.sfc").c_str(), recorder(true)));
  unload();
  EXPECT_TRUE(disk.exists("saves/SA1 Test.srm"));
  EXPECT_TRUE(disk.exists("saves/SA1 Test.rtc.ram"));
}

TEST_F(Saves, MakeNoFolderUntilThereIsSomethingToWrite) {
  refused = {31};
  Bytes withoutBattery = recorder();
  withoutBattery[Chipset] = withoutBattery[RamSize] = 0;
  ASSERT_TRUE(load(nullptr, withoutBattery));
  run();
  unload();
  ASSERT_TRUE(load(nullptr, Probe::image()));
  run();
  EXPECT_FALSE(disk.exists("data/tovik"));
  unload();
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(disk.path("data")), {}), 3);
  EXPECT_FALSE(disk.exists("config"));
}

}  // namespace
}  // namespace Tests
