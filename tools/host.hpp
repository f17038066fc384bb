// A libretro host without a screen. It opens the core with dlopen, as a real one does, and records what the
// core gives it. The callbacks of the API carry no context, so only one host can exist at a time.
//
//   Host host("build/tovik_libretro.so");
//   host.load("Game.sfc");
//   host.hold(0, {Joypad::Start});
//   host.run(60);
//   host.frame.pixel(0, 0);
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "frontend/abi.hpp"
#include "tools/recording.hpp"

namespace Tools {

namespace Joypad = Libretro::Joypad;

// The core's entry points, by their names without "retro_".
struct Core {
  // Throws when the library cannot be opened or lacks one of them.
  explicit Core(const std::string& path);

private:
  struct Symbol {
    template <typename Function>
    operator Function*() const {
      return reinterpret_cast<Function*>(address);
    }

    void* address;
  };

  Symbol find(const char* name);

  std::shared_ptr<void> library;

public:
#define TOVIK_ENTRY(name) decltype(retro_##name)* const name = find("retro_" #name)
  TOVIK_ENTRY(set_environment);
  TOVIK_ENTRY(set_video_refresh);
  TOVIK_ENTRY(set_audio_sample);
  TOVIK_ENTRY(set_audio_sample_batch);
  TOVIK_ENTRY(set_input_poll);
  TOVIK_ENTRY(set_input_state);
  TOVIK_ENTRY(init);
  TOVIK_ENTRY(deinit);
  TOVIK_ENTRY(api_version);
  TOVIK_ENTRY(get_system_info);
  TOVIK_ENTRY(get_system_av_info);
  TOVIK_ENTRY(set_controller_port_device);
  TOVIK_ENTRY(reset);
  TOVIK_ENTRY(run);
  TOVIK_ENTRY(serialize_size);
  TOVIK_ENTRY(serialize);
  TOVIK_ENTRY(unserialize);
  TOVIK_ENTRY(cheat_reset);
  TOVIK_ENTRY(cheat_set);
  TOVIK_ENTRY(load_game);
  TOVIK_ENTRY(load_game_special);
  TOVIK_ENTRY(unload_game);
  TOVIK_ENTRY(get_region);
  TOVIK_ENTRY(get_memory_data);
  TOVIK_ENTRY(get_memory_size);
#undef TOVIK_ENTRY
};

struct Host {
  explicit Host(const std::string& libraryPath);
  Host(const Host&) = delete;
  virtual ~Host();

  // Hands over the callbacks and starts the core. A load does this if it has not been done.
  void init();
  void deinit();

  // A file from the disk; or bytes, under a path that need not exist and may be null.
  bool load(const std::string& path);
  bool load(const char* path, std::span<const uint8_t> contents);
  void unload() { core.unload_game(); }

  // Only the last of the frames is copied to `frame`.
  void run(unsigned count = 1);
  // These buttons of a joypad are down from now on, and its others are up.
  void hold(unsigned port, const std::set<unsigned>& buttons) { held[port] = buttons; }
  void setOption(const std::string& key, const std::string& value);

  // Empty when the core gives none.
  Bytes saveState();
  bool loadState(std::span<const uint8_t> state) { return core.unserialize(state.data(), state.size()); }

  Core core;

  // What the core is told. An empty folder is one that the host does not have.
  std::string systemFolder;
  std::string saveFolder;
  std::set<unsigned> refused;  // commands
  // The core draws its power-on noise from `clock`, which this host replaces: with a seed, runs repeat.
  std::optional<std::clock_t> seed;
  // Takes the place of `hold`, for any device.
  std::function<int16_t(unsigned port, unsigned device, unsigned id)> input;

  // What the core has given.
  Frame frame;
  unsigned frames = 0;
  std::vector<int16_t> samples;  // left and right in turn
  Libretro::AVInfo av = {};      // as of the load, with every later change of geometry
  unsigned polls = 0;
  std::string log;                                          // every message
  std::string errors;                                       // those that tell of a failure
  std::map<std::string, std::vector<std::string>> choices;  // by option; the first is the default

protected:
  // A subclass can watch or answer commands of its own.
  virtual bool environment(unsigned command, void* data);

private:
  static void print(int level, const char* format, ...);
  void registerOptions(const Libretro::Option* list);
  const char* optionValue(const std::string& key) const;
  void videoRefresh(const void* pixels, unsigned width, unsigned height, size_t pitch);
  int16_t inputState(unsigned port, unsigned device, unsigned id);

  std::map<std::string, std::string> options;
  std::map<unsigned, std::set<unsigned>> held;
  bool optionsChanged = false;
  bool initialised = false;
  bool keepFrame = true;
};

}  // namespace Tools
