/*
 * Connects the host's menus to the console through constant tables and two shared globals. The
 * tables go out when the environment is set up, and the chosen values come back as text, looked up
 * by the same keys. Colour, blur and scanline choices go straight to the emulator, while the
 * picture mode and the Super Game Boy folder wait in the globals until a frame is drawn or a game
 * is loaded.
 */
#include "frontend/options.hpp"

#include <array>

namespace Libretro {

uint video_mode = 0;
string sgb_path = "SGB1.sfc/";

namespace {

constexpr ControllerDescription port_1[] = {
    {"SNES Joypad", Device::Joypad},
    {"SNES Mouse", Device::Mouse},
};

constexpr ControllerDescription port_2[] = {
    {"SNES Joypad", Device::Joypad},    {"SNES Mouse", Device::Mouse},    {"Multitap", Device::Multitap},
    {"SuperScope", Device::SuperScope}, {"Justifier", Device::Justifier}, {"Justifiers", Device::Justifiers},
};

// The position is the port number, and the empty entry ends the list.
constexpr ControllerInfo ports[] = {{port_1, std::size(port_1)}, {port_2, std::size(port_2)}, {}};

// One pad in the first port and a multitap in the second.
constexpr uint Players = 5;

constexpr auto desc = [] {
  constexpr std::pair<uint, const char*> Names[Joypad::Buttons] = {
      {Joypad::Left, "D-Pad Left"},
      {Joypad::Up, "D-Pad Up"},
      {Joypad::Down, "D-Pad Down"},
      {Joypad::Right, "D-Pad Right"},
      {Joypad::B, "B"},
      {Joypad::A, "A"},
      {Joypad::X, "X"},
      {Joypad::Y, "Y"},
      {Joypad::L, "L"},
      {Joypad::R, "R"},
      {Joypad::Select, "Select"},
      {Joypad::Start, "Start"},
  };
  std::array<InputDescriptor, Players * std::size(Names) + 1> table{};
  auto next = table.begin();
  // Port 0 is the single pad; ports 1 to 4 are the multitap's, matching the port + pad sum in
  // `inputPoll`.
  for (uint port = 0; port < Players; port++) {
    for (auto [id, text] : Names) *next++ = {port, Device::Joypad, 0, id, text};
  }
  // The extra last element is still zeroed and ends the list.
  return table;
}();

constexpr char ResolutionKey[] = "tovik_sfc_internal_resolution";
constexpr char ColorKey[] = "tovik_sfc_color_emulation";
constexpr char BlurKey[] = "tovik_sfc_blur_emulation";
constexpr char ScanlineKey[] = "tovik_sfc_scanline_emulation";
constexpr char SuperGameBoyKey[] = "tovik_sfc_sgb_bios";

// Values follow the semicolon, and the first is the default, so it should agree with the globals'
// initial values.
constexpr Option vars[] = {
    {ResolutionKey, "Internal resolution; 512x480|512x448|512x240|512x224|256x240|256x224"},
    {ColorKey, "Color emulation; OFF|ON"},
    {BlurKey, "Blur emulation; OFF|ON"},
    {ScanlineKey, "Scanline emulation; OFF|ON"},
    {SuperGameBoyKey, "Preferred Super GameBoy BIOS (restart); SGB1.sfc/|SGB2.sfc/"},
    {},
};

// Null when the host has none.
const char* valueOf(const char* key) {
  Option option{key, nullptr};
  return ask(Command::GetOption, &option) ? option.value : nullptr;
}

// Any value but exactly ON or OFF leaves the setting alone.
void applySwitch(Emulator::Interface& emulator, const char* key, const string& setting) {
  string value = valueOf(key);
  if (value == "ON") emulator.set(setting, true);
  if (value == "OFF") emulator.set(setting, false);
}

}  // namespace

void set_environment_info() {
  ask(Command::SetControllers, ports);
  ask(Command::SetInputDescriptors, desc.data());
  ask(Command::SetOptions, vars);
}

void flush_variables(Emulator::Interface& emulator) {
  string resolution = valueOf(ResolutionKey);
  for (uint mode = 0; mode < std::size(VideoModes); mode++) {
    // Matched by name because the orders differ: "512x448" is second in the menu but index 3 here.
    if (resolution == VideoModes[mode].name) video_mode = mode;
  }
  applySwitch(emulator, ColorKey, "Color Emulation");
  applySwitch(emulator, BlurKey, "Blur Emulation");
  applySwitch(emulator, ScanlineKey, "Scanline Emulation");
  if (const char* folder = valueOf(SuperGameBoyKey)) sgb_path = folder;
}

}  // namespace Libretro
