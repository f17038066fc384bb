// The library's entry points. Those that need a game do nothing without one.
#include <algorithm>
#include <span>

#include "frontend/options.hpp"
#include "frontend/program.hpp"
#include "importer/settings.hpp"
#include "sfc/sfc.hpp"

using namespace Libretro;
namespace ID = SuperFamicom::ID;

namespace {

// Lives from retro_init to retro_deinit. It is no smart pointer because, once the library's globals are being
// destroyed, it is too late to touch the console.
Program* program;

bool playing() { return program && program->emulator->loaded(); }

uint consoleDevice(unsigned hostDevice) {
  switch (hostDevice) {
  case Device::Joypad:
  case Device::Analogue: return ID::Device::Gamepad;
  case Device::Mouse: return ID::Device::Mouse;
  case Device::Multitap: return ID::Device::SuperMultitap;
  case Device::SuperScope: return ID::Device::SuperScope;
  case Device::Justifier: return ID::Device::Justifier;
  case Device::Justifiers: return ID::Device::Justifiers;
  default: return ID::Device::None;
  }
}

}  // namespace

void retro_set_environment(EnvironmentCallback callback) {
  environ_cb = callback;
  if (LogInterface log{}; ask(Command::GetLog, &log) && log.print) libretro_print = log.print;
  set_environment_info();
}

void retro_set_video_refresh(VideoCallback callback) { video_cb = callback; }
void retro_set_audio_sample(AudioCallback callback) { audio_cb = callback; }
void retro_set_audio_sample_batch(AudioBatchCallback) {}
void retro_set_input_poll(InputPollCallback callback) { input_poll = callback; }
void retro_set_input_state(InputStateCallback callback) { input_state = callback; }

void retro_init() {
  delete program;
  Importer::settings["orvane/CreateManifests"].setValue("true");
  program = new Program;
}

void retro_deinit() { delete std::exchange(program, nullptr); }

unsigned retro_api_version() { return ApiVersion; }

void retro_get_system_info(SystemInfo* info) {
  *info = {.name = "tovik (Super Famicom Corvel)",
           .version = Emulator::Version,
           .extensions = "sfc|smc|gb|gbc|tml|rom",
           .needFullPath = false,
           .blockExtract = false};
}

void retro_get_system_av_info(AVInfo* info) { *info = program ? program->avInfo() : AVInfo{}; }

unsigned retro_get_region() {
  return playing() && program->emulator->videoInformation().refreshRate < 59.0 ? Region::PAL : Region::NTSC;
}

bool retro_load_game(const GameInfo* game) { return program && program->loadGame(game ? *game : GameInfo{}); }

bool retro_load_game_special(unsigned, const GameInfo*, size_t) { return false; }

void retro_unload_game() {
  if (playing()) program->unloadGame();
}

void retro_set_controller_port_device(unsigned port, unsigned device) {
  if (!playing() || port > ID::Port::Controller2) return;
  program->emulator->connect(port, consoleDevice(device));
}

void retro_reset() {
  if (playing()) program->emulator->reset();
}

void retro_run() {
  if (playing()) program->runFrame();
}

// A state is saved straight into the host's bytes: run-ahead takes one in every frame.
size_t retro_serialize_size() { return playing() ? program->emulator->stateSize() : 0; }

bool retro_serialize(void* data, size_t size) {
  return playing() && data && program->emulator->serialize(std::span(static_cast<uint8*>(data), size));
}

bool retro_unserialize(const void* data, size_t size) {
  if (!playing() || !data || size > UINT32_MAX) return false;
  serializer state(std::span(static_cast<const uint8*>(data), size));
  return program->loadState(state);
}

// Cheats are not applied.
void retro_cheat_reset() {}
void retro_cheat_set(unsigned, bool, const char*) {}

// The core keeps its saves itself, and shows the host none of its memories.
void* retro_get_memory_data(unsigned) { return nullptr; }
size_t retro_get_memory_size(unsigned) { return 0; }
