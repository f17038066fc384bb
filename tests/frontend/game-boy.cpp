// The programs of tests/gb/programs, played through the library with the stand-in firmware.
#include <gtest/gtest.h>

#include "tests/support/player.hpp"

namespace Tests {
namespace {

// The firmware is copied into the system folder before anything boots, so a test may remove part
// of it without touching the build's own.
struct GameBoyGame : testing::Test, Player {
  GameBoyGame() {
    std::filesystem::copy(TOVIK_BUILD_DIR "standins", systemFolder, std::filesystem::copy_options::recursive);
    setOption("tovik_sfc_internal_resolution", "256x224");
  }

  void play(const std::string& name = "Game.gb") {
    boot(built("programs/gb/scene.gb"), name);
    run(6);
  }

  // The colours are those of the game's command packet.
  void expectScene(uint objectX) {
    // A picture of 160x144 centred in 256x224 leaves (256 - 160) / 2 = 48 columns and (224 - 144)
    // / 2 = 40 lines.
    constexpr uint Left = 48, Top = 40;
    for (uint y = 0; y < 144; y++) {
      for (uint x = 0; x < 160; x++) {
        // One comparison checks both edges, because the subtraction is unsigned: x = 10 with left
        // = 16 wraps to a huge number, which is not below 8.
        auto inSquare = [&](uint left, uint top) { return x - left < 8 && y - top < 8; };
        uint32 color = 0xffffff;
        if (inSquare(16, 8)) color = 0xff0000;
        if (inSquare(120, 104)) color = 0x00ff00;
        if (inSquare(objectX, 50)) color = 0x0000ff;
        ASSERT_EQ(frame.pixel(Left + x, Top + y), color) << x << ", " << y;
      }
    }
  }
};

TEST_F(GameBoyGame, ShowsItsLayersInItsOwnColoursAndAnswersAButton) {
  play();
  expectScene(40);
  hold(0, {Tools::Joypad::B});
  run(5);
  expectScene(40);
  hold(0, {Tools::Joypad::A});
  run(5);
  expectScene(80);
}

TEST_F(GameBoyGame, SoundsAtThePitchOfTheConsolesClock) {
  play();
  // What was recorded during the first six frames is dropped, so the pitch is taken from the next
  // 20 alone.
  samples.clear();
  run(20);

  // The wave swings between -8192 and -4352, less the filter's 3 dB.
  constexpr int Middle = -4400;
  std::vector<uint> rises;
  // The step of 2 stays on the left channel, and starting at 2 gives the first comparison a
  // predecessor. Each upward crossing of Middle is noted by the number of its stereo pair.
  for (uint index = 2; index < samples.size(); index += 2) {
    if (samples[index - 2] < Middle && samples[index] >= Middle) rises.push_back(index / 2);
  }
  ASSERT_GT(rises.size(), 100u);
  // The rises enclose one wave fewer than their own number: 101 rises span 100 waves.
  double pitch = 44100.0 * (rises.size() - 1) / (rises.back() - rises.front());
  // The clock over 5 is 4,295,454.4 Hz; with 298 * 32 = 9536 cycles to a wave, that is about
  // 450.45 Hz.
  EXPECT_NEAR(pitch, 21'477'272.0 / 5 / (298 * 32), 0.2);
}

TEST_F(GameBoyGame, KeepsItsBatteryRam) {
  // The second pass finds the save of the first, so the first byte goes from 0 to 1 while the rest
  // stays 0xff.
  for (uint8 starts : {0, 1}) {
    play();
    Bytes expected(0x2000, 0xff);
    expected[0] = starts;
    EXPECT_EQ(battery(), expected);
  }
}

TEST_F(GameBoyGame, ItsBatteryRamIsAlsoWrittenWhileItPlays) {
  play();
  // The file is read with the game still loaded, after 187 frames in all, so unloading cannot have
  // written it.
  run(181);
  Bytes expected(0x2000, 0xff);
  expected[0] = 0;
  EXPECT_EQ(disk.read("saves/Game.srm"), expected);
}

TEST_F(GameBoyGame, ContinuesIdenticallyFromAState) {
  play();
  hold(0, {Tools::Joypad::A});
  // The state is taken with A held but before a frame has run with it, so the move to 80 has to
  // happen in the five frames after it, both times.
  Bytes start = saveState();
  run(5);
  Bytes end = saveState();

  unload();
  play();
  ASSERT_TRUE(loadState(start));
  run(5);
  expectScene(80);
  EXPECT_TRUE(saveState() == end);
}

TEST_F(GameBoyGame, ATestCartridgeFindsTheTimingsItExpects) {
  boot(built("programs/gb/self-test.gb"), "Game.gb");
  run(8);
  EXPECT_EQ(frame.pixel(48 + 152, 40 + 136), 0x000000u);
  EXPECT_EQ(frame.pixel(48 + 153, 40 + 136), 0xffffffu);

  // Monochrome, without a speed switch; 1 to 4 cycles; the timer's and the serial port's requests; line 0.
  Bytes findings = battery();
  findings.resize(9);
  EXPECT_EQ(findings, (Bytes{0x01, 0xff, 1, 2, 3, 4, 0x04, 0x08, 0}));
}

TEST_F(GameBoyGame, LoadsAfterASuperFamicomGame) {
  boot(program("frontend/probe"), "Probe.sfc");
  run(2);
  unload();
  play("Game.gbc");
  expectScene(40);
}

TEST_F(GameBoyGame, TheSuperGameBoyCartridgeDoesNotLoadByItselfOrWithoutItsBootRom) {
  EXPECT_FALSE(load(disk.path("system/SGB.sfc/program.rom")));
  // Only the boot ROM is removed; program.rom stays, so its absence cannot be the cause.
  std::filesystem::remove(disk.path("system/SGB.sfc/sgb1.boot.rom"));
  EXPECT_FALSE(insert(built("programs/gb/scene.gb"), "Game.gb"));
}

}  // namespace
}  // namespace Tests
