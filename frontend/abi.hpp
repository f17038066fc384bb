// The libretro API, version 1, as far as this core uses it: the numbers, records and entry points that a host
// and a core agree on. Every record is laid out as C would have it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Libretro {

inline constexpr unsigned ApiVersion = 1;

// What a core can ask of its host, and what the data pointer then points to.
namespace Command {
inline constexpr unsigned Experimental = 0x10000;
enum : unsigned {
  GetSystemFolder = 9,                 // const char*
  SetPixelFormat = 10,                 // PixelFormat
  SetInputDescriptors = 11,            // InputDescriptor[], ended by a null text
  GetOption = 15,                      // Option
  SetOptions = 16,                     // Option[], ended by a null key
  GetOptionsChanged = 17,              // bool
  GetLog = 27,                         // LogInterface
  GetSaveFolder = 31,                  // const char*
  SetControllers = 35,                 // ControllerInfo[], ended by a null list
  SetGeometry = 37,                    // Geometry
  GetFrameBuffer = 40 | Experimental,  // FrameBuffer
};
}  // namespace Command

namespace Device {
// A core's own variety of one of the basic devices.
constexpr unsigned variety(unsigned basic, unsigned number) { return (number + 1) << 8 | basic; }

enum : unsigned {
  None = 0,
  Joypad = 1,
  Mouse = 2,
  LightGun = 4,
  Analogue = 5,
  Multitap = variety(Joypad, 0),
  SuperScope = variety(LightGun, 0),
  Justifier = variety(LightGun, 1),
  Justifiers = variety(LightGun, 2),
};
}  // namespace Device

namespace Joypad {
enum : unsigned { B, Y, Select, Start, Up, Down, Left, Right, A, X, L, R, Buttons };
}

namespace Mouse {
enum : unsigned { X, Y, Left, Right };
}

namespace Level {
enum : int { Information = 1, Error = 3 };
}

namespace Region {
enum : unsigned { NTSC, PAL };
}

enum class PixelFormat : int { XRGB1555, XRGB8888, RGB565 };

using EnvironmentCallback = bool (*)(unsigned command, void* data);
using VideoCallback = void (*)(const void* pixels, unsigned width, unsigned height, size_t pitch);
using AudioCallback = void (*)(int16_t left, int16_t right);
using AudioBatchCallback = size_t (*)(const int16_t* samples, size_t frames);
using InputPollCallback = void (*)();
using InputStateCallback = int16_t (*)(unsigned port, unsigned device, unsigned index, unsigned id);
using LogCallback = void (*)(int level, const char* format, ...);

struct GameInfo {
  const char* path;
  const void* data;
  size_t size;
  const char* meta;
};

struct SystemInfo {
  const char* name;
  const char* version;
  const char* extensions;
  bool needFullPath;
  bool blockExtract;
};

struct Geometry {
  unsigned baseWidth;
  unsigned baseHeight;
  unsigned maxWidth;
  unsigned maxHeight;
  float aspect;
};

struct AVInfo {
  Geometry geometry;
  double fps;
  double sampleRate;
};

// When it is registered, the value is "Description; default|other|another".
struct Option {
  const char* key;
  const char* value;
};

struct InputDescriptor {
  unsigned port;
  unsigned device;
  unsigned index;
  unsigned id;
  const char* text;
};

struct ControllerDescription {
  const char* text;
  unsigned id;
};

struct ControllerInfo {
  const ControllerDescription* descriptions;
  unsigned count;
};

struct FrameBuffer {
  static constexpr unsigned WriteAccess = 1;

  void* data = nullptr;
  unsigned width = 0;
  unsigned height = 0;
  size_t pitch = 0;
  PixelFormat format = {};
  unsigned access = 0;
  unsigned memoryFlags = 0;
};

struct LogInterface {
  LogCallback print;
};

}  // namespace Libretro

#pragma GCC visibility push(default)
extern "C" {
void retro_set_environment(Libretro::EnvironmentCallback callback);
void retro_set_video_refresh(Libretro::VideoCallback callback);
void retro_set_audio_sample(Libretro::AudioCallback callback);
void retro_set_audio_sample_batch(Libretro::AudioBatchCallback callback);
void retro_set_input_poll(Libretro::InputPollCallback callback);
void retro_set_input_state(Libretro::InputStateCallback callback);
void retro_init();
void retro_deinit();
unsigned retro_api_version();
void retro_get_system_info(Libretro::SystemInfo* info);
void retro_get_system_av_info(Libretro::AVInfo* info);
void retro_set_controller_port_device(unsigned port, unsigned device);
void retro_reset();
void retro_run();
size_t retro_serialize_size();
bool retro_serialize(void* data, size_t size);
bool retro_unserialize(const void* data, size_t size);
void retro_cheat_reset();
void retro_cheat_set(unsigned index, bool enabled, const char* code);
bool retro_load_game(const Libretro::GameInfo* game);
bool retro_load_game_special(unsigned type, const Libretro::GameInfo* games, size_t count);
void retro_unload_game();
unsigned retro_get_region();
void* retro_get_memory_data(unsigned kind);
size_t retro_get_memory_size(unsigned kind);
}
#pragma GCC visibility pop
