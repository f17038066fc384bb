/*
 * Drives a libretro core from a shared library and records what it produces. Calls go in through
 * init, load, run and saveState; during them the core calls back, and each callback finds its Host
 * through one global pointer. The constructor claims that pointer and the destructor releases it
 * last. The `clock` at the end reads the same pointer to hand the core a fixed seed.
 */
#include "tools/host.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "kesl/file.hpp"

namespace Tools {

using namespace Libretro;

namespace {

Host* current;

// RTLD_NOW makes an unresolved symbol fail here and not in the middle of a run. The pointer's
// deleter closes the library with its last owner.
std::shared_ptr<void> openLibrary(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(dlerror());
  return {handle, dlclose};
}

// The core receives a pointer into the host's own string, good only until that string changes.
bool giveFolder(const std::string& folder, void* answer) {
  *static_cast<const char**>(answer) = folder.empty() ? nullptr : folder.c_str();
  return true;
}

}  // namespace

Core::Core(const std::string& path) : library(openLibrary(path)) {}

Core::Symbol Core::find(const char* name) {
  void* address = dlsym(library.get(), name);
  if (!address) throw std::runtime_error(dlerror());
  return {address};
}

Host::Host(const std::string& libraryPath) : core(libraryPath) {
  if (current) throw std::logic_error("there is a host already");
  if (core.api_version() != ApiVersion) throw std::runtime_error(libraryPath + ": wrong API version");
  // Set last, because the destructor does not run for a constructor that throws and would leave
  // the pointer dangling.
  current = this;
}

// The core may still log or ask during both calls, so the pointer is cleared after them.
Host::~Host() {
  unload();
  deinit();
  current = nullptr;
}

void Host::init() {
  if (std::exchange(initialised, true)) return;
  core.set_environment([](unsigned command, void* data) { return current->environment(command, data); });
  core.set_video_refresh([](auto... picture) { current->videoRefresh(picture...); });
  core.set_audio_sample([](int16_t left, int16_t right) {
    current->samples.push_back(left);
    current->samples.push_back(right);
  });
  core.set_input_poll([] { current->polls++; });
  core.set_input_state([](unsigned port, unsigned device, unsigned, unsigned id) {
    return current->inputState(port, device, id);
  });
  core.init();
}

void Host::deinit() {
  if (std::exchange(initialised, false)) core.deinit();
}

bool Host::load(const std::string& path) { return load(path.c_str(), kesl::file::read(path.c_str())); }

bool Host::load(const char* path, std::span<const uint8_t> contents) {
  init();
  GameInfo game{path, contents.data(), contents.size(), nullptr};
  if (!core.load_game(&game)) return false;
  core.get_system_av_info(&av);
  return true;
}

void Host::run(unsigned count) {
  while (count--) {
    // The condition has already decremented the count: run(3) sees 2, 1 and 0 here, and only the 0
    // keeps its picture.
    keepFrame = count == 0;
    core.run();
  }
}

void Host::setOption(const std::string& key, const std::string& value) {
  options[key] = value;
  optionsChanged = true;
}

Bytes Host::saveState() {
  Bytes state(core.serialize_size());
  if (!core.serialize(state.data(), state.size())) state.clear();
  return state;
}

bool Host::environment(unsigned command, void* data) {
  if (refused.contains(command)) return false;
  switch (command) {
  case Command::GetSystemFolder: return giveFolder(systemFolder, data);
  case Command::GetSaveFolder: return giveFolder(saveFolder, data);
  // videoRefresh copies four bytes a pixel, so no other format is accepted.
  case Command::SetPixelFormat: return *static_cast<PixelFormat*>(data) == PixelFormat::XRGB8888;
  case Command::GetLog: static_cast<LogInterface*>(data)->print = print; return true;
  case Command::SetOptions: registerOptions(static_cast<Option*>(data)); return true;
  // Asking clears the flag, so the core hears of a change once.
  case Command::GetOptionsChanged:
    *static_cast<bool*>(data) = std::exchange(optionsChanged, false);
    return true;
  case Command::GetOption: {
    auto& option = *static_cast<Option*>(data);
    option.value = optionValue(option.key);
    return option.value;
  }
  case Command::SetGeometry: {
    auto& wanted = *static_cast<Geometry*>(data);
    // The maximum sizes stay as the load reported them.
    av.geometry = {wanted.baseWidth, wanted.baseHeight, av.geometry.maxWidth, av.geometry.maxHeight,
                   wanted.aspect};
    return true;
  }
  default: return false;
  }
}

void Host::print(int level, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char* text = nullptr;
  int length = vasprintf(&text, format, arguments);
  va_end(arguments);
  // After a failure the text is undefined and must not be freed.
  if (length < 0) return;

  current->log += text;
  if (level >= Level::Error) current->errors += text;
  std::free(text);
}

// "Speed; slow|fast" loses everything up to the semicolon and yields "slow" and "fast". An entry
// arises only when a choice is pushed, so optionValue can take the front of any entry made here.
void Host::registerOptions(const Option* list) {
  choices.clear();
  for (; list->key; list++) {
    std::istringstream text(list->value);
    std::string part;
    std::getline(text, part, ';');
    while (std::getline(text >> std::ws, part, '|')) choices[list->key].push_back(part);
  }
}

const char* Host::optionValue(const std::string& key) const {
  if (options.contains(key)) return options.at(key).c_str();
  return choices.contains(key) ? choices.at(key).front().c_str() : nullptr;
}

void Host::videoRefresh(const void* pixels, unsigned width, unsigned height, size_t pitch) {
  frames++;
  if (!keepFrame) return;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(width * height);
  // The pitch is in bytes and may exceed the visible width, so rows are copied one at a time.
  for (unsigned y = 0; y < height; y++) {
    std::memcpy(&frame.pixels[y * width], static_cast<const char*>(pixels) + y * pitch,
                width * sizeof(uint32_t));
  }
}

int16_t Host::inputState(unsigned port, unsigned device, unsigned id) {
  if (input) return input(port, device, id);
  return device == Device::Joypad && held[port].contains(id);
}

}  // namespace Tools

// An executable's symbols come before the C library's, so this is the `clock` that the core calls.
// It is weak for the sake of programs that bring their own.
extern "C" [[gnu::weak, gnu::used, gnu::visibility("default")]] std::clock_t clock() noexcept {
  // With a seed the time stands still; without one this computes processor time as the C library
  // would.
  if (Tools::current && Tools::current->seed) return *Tools::current->seed;
  timespec spent;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
  return spent.tv_sec * CLOCKS_PER_SEC + spent.tv_nsec / (1'000'000'000 / CLOCKS_PER_SEC);
}
