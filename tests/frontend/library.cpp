/*
 * Tests the built library from outside, as a host or a shell sees it: its symbols, its unloading,
 * its tables, and its conduct without a game or without most of the host's services. It also runs
 * the headless player as a separate process and checks its exit status, its messages and the files
 * it writes. The library is driven through Player, and commands go through shell(), on which
 * headless() builds.
 */
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "kesl/decode/png.hpp"
#include "tests/frontend/probe.hpp"

namespace Tests {
namespace {

struct Outcome {
  int status;
  std::string output;
};

// Error output is joined to the standard output, so that messages of both kinds can be searched.
Outcome shell(const std::string& command) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string output;
  // The character is an int because EOF must differ from the byte 0xff. Reading to the end before
  // pclose() also keeps the command from stalling on a full pipe.
  for (int character; (character = std::fgetc(pipe)) != EOF;) output += character;
  int status = pclose(pipe);
  return {WEXITSTATUS(status), output};
}

// The command changes into the folder first, so file names in the arguments are relative to it.
// The arguments are not quoted, and the shell splits them at spaces.
Outcome headless(const TemporaryFolder& folder, const std::string& arguments) {
  return shell("cd '" + folder.path() + "' && '" TOVIK_BUILD_DIR "tovik-headless' " + arguments);
}

// The Player is destroyed on return, which lets the caller check at once that the library is gone.
// The seed is set before the boot.
Bytes stateAfterAFrame(std::clock_t seed) {
  Player player;
  player.seed = seed;
  player.boot(Probe::image());
  player.run();
  return player.saveState();
}

TEST(Library, ExportsItsEntryPointsAndNothingElse) {
  Tools::Core core(LibraryPath);
  auto [status, names] = shell(std::string("nm -D --defined-only -j '").append(LibraryPath).append("'"));
  EXPECT_EQ(std::ranges::count(names, '\n'), 25 + 4) << names;
  // nm sorts by name, so the four co_ symbols come first, ahead of the other 25.
  EXPECT_TRUE(names.starts_with("co_active\nco_create\nco_delete\nco_switch\n"));
}

TEST(Library, UnloadsAndRepeatsItselfGivenTheSameSeed) {
  Bytes first = stateAfterAFrame(1);
  // With RTLD_NOLOAD, dlopen() loads nothing and gives a handle only for a library that is still
  // resident, so null means that it was unloaded.
  EXPECT_EQ(dlopen(LibraryPath, RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_TRUE(stateAfterAFrame(1) == first);
  EXPECT_FALSE(stateAfterAFrame(2) == first);
}

TEST(Library, RegistersTablesThatAHostCanWalk) {
  struct Lister : Player {
    bool environment(unsigned command, void* data) override {
      if (command == 35) {
        // The table carries no length: an entry with null descriptions ends it, as one with null
        // text ends the table of buttons below.
        for (auto* port = static_cast<Libretro::ControllerInfo*>(data); port->descriptions; port++) {
          for (auto& kind : std::span(port->descriptions, port->count)) devices.push_back(kind.id);
        }
      }
      if (command == 11) {
        for (auto* button = static_cast<Libretro::InputDescriptor*>(data); button->text; button++) {
          buttons[{button->port, button->id}] = button->text;
        }
      }
      // The command is passed on even when it was noted here, so the host still answers as it does
      // elsewhere.
      return Player::environment(command, data);
    }

    std::vector<uint> devices;
    std::map<std::pair<uint, uint>, std::string> buttons;
  } host;

  host.init();
  EXPECT_EQ(host.devices, (std::vector<uint>{1, 2, 1, 2, 257, 260, 516, 772}));
  // Five ports have twelve buttons each. The map is keyed by port and button, so a pair listed
  // twice would make the count fall short.
  EXPECT_EQ(host.buttons.size(), 5 * 12u);
  EXPECT_EQ(host.buttons.at({4, 9}), "X");
  EXPECT_EQ(host.choices.size(), 5u);
  EXPECT_EQ(host.choices["tovik_sfc_internal_resolution"].size(), 6u);
}

TEST(Library, DoesNothingWithoutAGame) {
  Player host;
  // Called at four moments: before init(), after it, after a game was unloaded, and after
  // deinit(). Each time the sizes, region and counts must add up to zero.
  auto tryEverything = [&] {
    uint8 state = 0;
    host.core.set_controller_port_device(0, 2);
    host.core.reset();
    host.core.cheat_set(0, true, "7e0000=01");
    host.core.cheat_reset();
    host.core.get_system_av_info(&host.av);
    host.run();
    host.unload();
    EXPECT_EQ(host.core.serialize_size() + host.core.get_region() + host.frames + host.polls, 0u);
    EXPECT_FALSE(host.core.serialize(&state, 0));
    EXPECT_FALSE(host.core.unserialize(&state, 1));
  };

  tryEverything();
  EXPECT_FALSE(host.core.load_game(nullptr));
  host.init();
  tryEverything();
  host.boot(Probe::image());
  host.unload();
  tryEverything();
  host.deinit();
  host.core.deinit();
  tryEverything();
}

TEST(Library, NeedsNothingOfItsHostButThePixelFormat) {
  Player host;
  // These environment commands are refused. Command 10 is not among them, as the loading tests
  // show that no game loads without it.
  host.refused = {9, 11, 15, 16, 17, 27, 31, 35, 37, 65576};
  host.boot(Probe::image());
  // The callbacks are withdrawn only once the game has booted, so all six frames run without them.
  host.core.set_video_refresh(nullptr);
  host.core.set_audio_sample(nullptr);
  host.core.set_input_poll(nullptr);
  host.core.set_input_state(nullptr);
  host.run(6);
  host.unload();
  EXPECT_EQ(host.disk.read("games/Game.srm").size(), Probe::SaveSize);
  EXPECT_EQ(host.log, "");
}

TEST(Headless, WritesWhatTheCoreGave) {
  Player host;
  host.setOption("tovik_sfc_internal_resolution", "512x448");
  host.boot(Probe::image());
  // These eight frames, in the same resolution, are what the PNG and the WAV are measured against.
  host.run(8);

  auto [status, output] =
      headless(host.disk,
               "--frames 8 --option tovik_sfc_internal_resolution=512x448 --seed 1990 "
               "--press 2:start@5-7 --press a@2 --saves new --png a.png --wav a.wav games/Game.sfc");
  ASSERT_EQ(status, 0) << output;
  // The second pad's word fills the upper half: start, button 3, is 0x8000 >> 3 = 0x1000. The
  // lower half is zero, as the first pad's button was pressed in frame 2 alone.
  EXPECT_EQ(readLittle(&host.disk.read("new/Game.srm").at(Probe::Pads), 4), 0x1000'0000u);

  Bytes file = host.disk.read("a.png");
  Decode::PNG png;
  ASSERT_TRUE(png.load(file.data(), file.size()));
  ASSERT_EQ(std::pair(png.width, png.height), std::pair(512u, 448u));
  for (uint index = 0; index < 512 * 448; index++) {
    auto [alpha, red, green, blue] = png.pixel(index % 512, index / 512);
    ASSERT_EQ(red.value << 16 | green.value << 8 | blue.value, host.frame.pixels[index] & 0xffffff) << index;
  }

  Bytes wav = host.disk.read("a.wav");
  // A header of 44 bytes is followed by two bytes for each sample. The size at offset 4 leaves out
  // the first 8 bytes of the file.
  ASSERT_EQ(wav.size(), 44 + 2 * host.samples.size());
  EXPECT_EQ(readLittle(&wav[4], 4), wav.size() - 8);
  EXPECT_EQ(readLittle(&wav[24], 4), 44100u);
}

// Files that cannot be used end with status 1, bad arguments with 2. The first row is spelt out as
// a tuple, since the type of the braced rows is deduced from it.
TEST(Headless, SaysWhatWentWrong) {
  TemporaryHome disk;
  disk.write("Game.sfc", Probe::image());
  disk.write("Empty.sfc", "");
  for (auto [arguments, status, message] : {
           std::tuple("--help", 0, "usage:"),
           {"Absent.sfc", 1, "cannot read Absent.sfc"},
           {"Empty.sfc", 1, "The game is empty."},
           {"--frames 1 --png no/a.png Game.sfc", 1, "cannot write no/a.png"},
           {"--frames ten Game.sfc", 2, "'ten' is not a number"},
           {"--option blur=ON Game.sfc", 2, "tovik_sfc_blur_emulation: OFF ON"},
       }) {
    Outcome outcome = headless(disk, arguments);
    EXPECT_EQ(outcome.status, status) << arguments;
    EXPECT_NE(outcome.output.find(message), std::string::npos) << outcome.output;
  }
}

}  // namespace
}  // namespace Tests
