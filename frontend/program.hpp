// The platform on which the console runs inside a libretro host. It loads games, answers the console's
// requests for files, and passes picture, sound and input between the two.
//
// The console names a file by a path id and a name. The file is built in, or is a manifest that the load
// supplied, or lies in that id's importer, or is on the disk under that id's base path.
#pragma once

#include <memory>

#include "emulator/interface.hpp"
#include "emulator/platform.hpp"
#include "frontend/host.hpp"
#include "kesl/maybe.hpp"

namespace Libretro {

// A file of a battery-backed memory as the console would write it.
struct Snapshot {
  friend bool operator==(const Snapshot&, const Snapshot&);

  uint id;
  string name;
  vector<uint8> bytes;
};

struct Program final : Emulator::Platform {
  static constexpr double SampleRate = 44100.0;

  Program();
  ~Program() override;

  // A game that is running is saved and unloaded first. After a failure there is none.
  bool loadGame(const GameInfo& game);
  void unloadGame();

  void runFrame();
  AVInfo avInfo();

  bool loadState(serializer& state);

  std::unique_ptr<Emulator::Interface> emulator;

private:
  using File = shared_pointer<vfs::file>;
  using Bytes = std::span<const uint8>;

  // load.cpp
  bool insertGame(const GameInfo& game);
  bool insertFolder(uint id, const string& location, Bytes contents);
  bool insertImage(uint id, const string& location, Bytes image);
  bool insertSuperGameBoy();
  void powerOn();
  void forgetFiles();

  // files.cpp
  string path(uint id) override { return base_paths(id); }
  File open(uint id, const string& name, vfs::file::mode mode, bool required) override;
  Load load(uint id, const string& name, const string& type, const string_vector& options) override;
  File openInMemory(uint id, const string& name);
  File openOnDisk(uint id, const string& name, vfs::file::mode mode, bool required);

  // battery.cpp
  void startKeeping();
  void keepBattery();
  vector<Snapshot> look();
  void saveMemories();
  File openToLook(uint id, const string& name);
  void noteClocks(uint id, vfs::file& manifest);

  // program.cpp
  void videoRefresh(const uint32* pixels, uint pitch, uint width, uint height) override;
  void audioSample(const double* samples, uint channels) override;
  int16 inputPoll(uint port, uint device, uint input) override;
  void notify(const string& text) override;
  void announceGeometry(uint width, uint height, double aspectFactor);
  void poll_once();

  // By path id. A base path is a folder, such as "Game.sfc/", or the start of a name, such as "saves/Game.".
  vector<string> base_paths;
  vector<string> manifests;

  bool required_failed = false;
  bool polled = false;

  // The size that the host expects the next picture to have.
  uint last_width = 0;
  uint last_height = 0;

  // For the writes of the battery RAM while the game runs: a host can be killed at any moment.
  struct Battery {
    vector<Snapshot> memories;            // as the last look found them, clocks left out
    vector<Snapshot>* looking = nullptr;  // takes what the console writes, in place of the disk
    uint framesPerSecond = 60;
    uint64 frames = 0;  // that the host has kept
    bool lastFrameStands = false;
    maybe<uint64> changed;  // the frame at which the last change was seen, until it is written
    maybe<uint64> written;
  } battery;
  vector<string_vector> clocks;  // the names of their files, by path id
};

}  // namespace Libretro
