// The whole console behind `Emulator::Interface`, with game folders kept in memory and a fixed power-on seed.
// A test either boots a program, or boots idle and plays the program's part itself with `read` and `write`.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "emulator/platform.hpp"
#include "sfc/interface/interface.hpp"
#include "tests/support/images.hpp"

namespace Tests {

using Folder = std::map<std::string, Bytes>;

// A game whose "board" node has the given lines as its children, indented by two spaces.
Folder game(const std::string& board, Folder files = {}, const std::string& region = "ntsc");

// A plain LoROM game, with any further lines for its board.
Folder lorom(const Bytes& rom, const std::string& moreBoard = "", const std::string& region = "ntsc");

struct Machine : Emulator::Platform {
  Machine();
  ~Machine() override;

  // Each makes `game` the folder of path id 1. The two that boot fail the test if it does not load.
  bool load(Folder game);
  void boot(Folder game);
  // The S-CPU ignores the game's program and spins at 00:4400, with IRQs masked.
  void bootIdle(Folder game = lorom({}));

  // Puts that loop at 00:4400 for a program that jumps there when it is done.
  void mapIdleLoop();

  void run(uint frames = 1);
  Bytes saveState();
  bool loadState(const Bytes& state);
  // Whether running on from a save gives the same picture and state as running from its restore.
  bool continuesIdentically(uint frames = 3);

  // After `bootIdle`: real bus cycles of the S-CPU, with a few idle clocks between one call and the next.
  uint8 read(uint address);
  void write(uint address, uint8 data);
  // Of bytes at consecutive addresses; a stride of 0 makes it one port.
  Bytes read(uint address, uint count, uint stride = 1);
  void write(uint address, const Bytes& data, uint stride = 1);
  uint16 read16(uint address);
  void write16(uint address, uint16 data);
  void wait(uint clocks);
  // Runs a job on the S-CPU's thread, where it may call `cpu.read`, `cpu.write` and `cpu.idle`.
  void onCpu(std::function<void()> job);

  // Work RAM, without any time passing.
  uint8 ram(uint offset) const;
  uint16 ram16(uint offset) const { return ram(offset) | ram(offset + 1) << 8; }

  // Of the latest frame, 512 x 480, as 0xRRGGBB. Blur and colour emulation are off.
  uint32 pixel(uint x, uint y) const { return frame.at(y * 512 + x) & 0xffffff; }

  SuperFamicom::Interface interface;
  std::map<uint, Folder> folders;  // by path id; a medium is present if its folder is
  std::map<uint, uint> answers;    // the path id that a medium is given, if not the one asked for
  std::set<std::string> written;   // the names of the files opened for writing
  std::vector<uint32> frame;
  uint frames = 0;
  std::vector<int16> samples;  // left and right in turn, at `SampleRate`
  uint dipSwitches = 0;
  std::map<uint, std::string> paths;  // of real folders, by path id
  std::function<int16(uint port, uint device, uint input)> input = [](uint, uint, uint) { return 0; };

  static constexpr uint SampleRate = 44100;

private:
  string path(uint id) override { return paths[id].c_str(); }
  shared_pointer<vfs::file> open(uint id, const string& name, vfs::file::mode, bool required) override;
  Load load(uint id, const string& name, const string& type, const string_vector& options) override;
  void videoRefresh(const uint32* data, uint pitch, uint width, uint height) override;
  void audioSample(const double* levels, uint channels) override;
  int16 inputPoll(uint port, uint device, uint id) override { return input(port, device, id); }
  uint dipSettings(Markup::Node) override { return dipSwitches; }

  std::function<void()> pendingJob;
};

}  // namespace Tests
