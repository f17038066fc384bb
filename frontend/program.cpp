// The way of one frame: picture and sound to the host, input to the console.
#include "frontend/program.hpp"

#include <algorithm>
#include <cstdlib>

#include "frontend/options.hpp"
#include "sfc/interface/interface.hpp"

namespace Libretro {

namespace ID = SuperFamicom::ID;

namespace {

// In the order of the console's inputs.
constexpr uint joypad_mapping[] = {Joypad::Up, Joypad::Down, Joypad::Left,   Joypad::Right,
                                   Joypad::B,  Joypad::A,    Joypad::Y,      Joypad::X,
                                   Joypad::L,  Joypad::R,    Joypad::Select, Joypad::Start};
constexpr uint mouse_mapping[] = {Mouse::X, Mouse::Y, Mouse::Left, Mouse::Right};

// Shows every second pixel of each line, by way of the host's own frame buffer if it offers one.
void video_output(const uint32* source, size_t sourceStride, uint width, uint height) {
  static uint32 scratch[256 * 240];

  FrameBuffer buffer{.width = width, .height = height, .access = FrameBuffer::WriteAccess};
  if (!ask(Command::GetFrameBuffer, &buffer) || buffer.format != PixelFormat::XRGB8888 || !buffer.data) {
    buffer = {.data = scratch, .pitch = width * sizeof(uint32)};
  }

  auto* target = static_cast<uint32*>(buffer.data);
  size_t targetStride = buffer.pitch / sizeof(uint32);
  for (size_t y = 0; y < height; y++) {
    for (size_t x = 0; x < width; x++) target[y * targetStride + x] = source[y * sourceStride + 2 * x];
  }
  video_cb(target, width, height, buffer.pitch);
}

// Rounds to the nearest step, halves upwards. A conversion cuts towards zero, which is the floor except below
// zero between two whole numbers.
int16 quantise(double level) {
  double scaled = std::clamp(level * 32768.0, -32768.0, 32767.0) + 0.5;
  int32 whole = scaled;
  return whole - (scaled < whole);
}

}  // namespace

Program::Program() {
  Emulator::platform = this;
  emulator = std::make_unique<SuperFamicom::Interface>();
  emulator->set("Blur Emulation", false);
  // Where the machine's threads meet, for proving that it changes nothing: "never" (then no state can be
  // taken), or "wandering" and a seed (in the middle of frames besides). Players have no need of it.
  if (const char* meetings = std::getenv("TOVIK_MEETINGS")) emulator->set("Meetings", string{meetings});
  flush_variables(*emulator);
}

// A host that quits without unloading its game still gets it saved.
Program::~Program() {
  unloadGame();
  emulator.reset();
  Emulator::platform = nullptr;
}

void Program::runFrame() {
  if (bool changed = false; ask(Command::GetOptionsChanged, &changed) && changed) flush_variables(*emulator);
  polled = false;
  keepBattery();
  emulator->run();
  // The host's own hot keys depend on a poll in every frame.
  poll_once();
  battery.lastFrameStands = true;
}

bool Program::loadState(serializer& state) {
  if (!emulator->unserialize(state)) return false;
  battery.lastFrameStands = false;
  return true;
}

AVInfo Program::avInfo() {
  auto video = emulator->videoInformation();
  const VideoMode& mode = VideoModes[video_mode];
  uint width = mode.width(video.internalWidth);
  uint height = mode.height(video.internalHeight);
  float aspect = width * (mode.aspectFactor() * video.aspectCorrection) / height;
  inform("Reported video rate: %.4f Hz.\n", video.refreshRate);
  return {{width, height, video.internalWidth, video.internalHeight, aspect}, video.refreshRate, SampleRate};
}

// Lines are cropped and skipped by the start and the pitch alone, so only the narrow modes copy anything.
void Program::videoRefresh(const uint32* pixels, uint pitch, uint fullWidth, uint fullHeight) {
  const VideoMode& mode = VideoModes[video_mode];
  uint width = mode.width(fullWidth);
  uint height = mode.height(fullHeight);
  size_t stride = pitch * mode.lineStep / sizeof(uint32);
  pixels += (fullHeight / mode.lineStep - height) / 2 * stride;

  if (width != last_width || height != last_height) announceGeometry(width, height, mode.aspectFactor());
  if (!video_cb) return;
  if (mode.columnStep == 1) return video_cb(pixels, width, height, stride * sizeof(uint32));
  video_output(pixels, stride, width, height);
}

void Program::announceGeometry(uint width, uint height, double aspectFactor) {
  float aspect = float(width) / height * (aspectFactor * emulator->videoInformation().aspectCorrection);
  Geometry geometry{width, height, 0, 0, aspect};
  ask(Command::SetGeometry, &geometry);
  last_width = width;
  last_height = height;
}

void Program::audioSample(const double* samples, uint) {
  if (audio_cb) audio_cb(quantise(samples[0]), quantise(samples[1]));
}

// The host is polled as late as can be, when the game first looks at a controller.
int16 Program::inputPoll(uint port, uint device, uint input) {
  poll_once();
  if (port > ID::Port::Controller2 || !input_state) return 0;

  switch (device) {
  case ID::Device::Gamepad:
  case ID::Device::SuperMultitap: {
    // A multitap's four pads are the host's port and the three after it.
    uint pad = input / Joypad::Buttons;
    return input_state(port + pad, Device::Joypad, 0, joypad_mapping[input % Joypad::Buttons]);
  }
  case ID::Device::Mouse: return input_state(port, Device::Mouse, 0, mouse_mapping[input]);
  default: return 0;
  }
}

void Program::poll_once() {
  if (!std::exchange(polled, true) && input_poll) input_poll();
}

void Program::notify(const string& text) { inform("tovik INFO: %s\n", text); }

}  // namespace Libretro
