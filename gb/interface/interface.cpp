/*
 * Carries a front end's calls to the system, the cartridge and the cheat list, and turns pixel
 * values into colours. A model's load() starts the system with its interface and model. Two
 * options live in the global settings, so every interface shares them; set() stores one and then
 * has the system configure its video again.
 */
#include "gb/interface/interface.hpp"

#include <algorithm>

#include "gb/cartridge/cartridge.hpp"
#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

namespace {

enum InputType : uint { Button, Axis, Motor };

// Null for an unknown name; cap(), get() and set() all rest on that.
bool* option(const string& name) {
  if (name == "Blur Emulation") return &settings.blurEmulation;
  if (name == "Color Emulation") return &settings.colorEmulation;
  return nullptr;
}

// Sixteen bits to each primary, blue lowest. The parameters are 64 bits wide so that the shift by
// 32 keeps red.
constexpr uint64 rgb(uint64 red, uint64 green, uint64 blue) { return red << 32 | green << 16 | blue; }

}  // namespace

Interface::Interface(const Medium& medium) {
  information = {"Nintendo", medium.name};
  media.append(medium);

  // The inputs go in by the order of the Input enum, so that an input's position is its id: X-axis
  // is 8, Rumble 10.
  Device controls{0, "Controls"};
  for (auto name : {"Up", "Down", "Left", "Right", "B", "A", "Select", "Start"})
    controls.inputs.append({Button, name});
  for (auto name : {"X-axis", "Y-axis"}) controls.inputs.append({Axis, name});
  controls.inputs.append({Motor, "Rumble"});
  ports.append({0, "Hardware", {controls}});
}

string Interface::manifest() { return cartridge.manifest(); }

string Interface::title() { return cartridge.title(); }

Interface::VideoInformation Interface::videoInformation() {
  return {.width = PPU::Width,
          .height = PPU::Height,
          .internalWidth = PPU::Width,
          .internalHeight = PPU::Height,
          .aspectCorrection = 1.0,
          .refreshRate = double(ClockRate) / PPU::ClocksPerFrame};
}

bool Interface::loaded() { return system.loaded(); }

string Interface::sha256() { return cartridge.sha256(); }

void Interface::save() { system.save(); }

void Interface::unload() {
  // Saving comes first, while the system still holds what is to be saved.
  save();
  system.unload();
}

void Interface::power() { system.power(); }

void Interface::run() { system.run(); }

uint Interface::stateSize() {
  system.meet();
  return system.serializeSize();
}

void Interface::serializeState(serializer& s) { system.serializeState(s); }

bool Interface::unserialize(serializer& s) { return system.unserialize(s); }

void Interface::cheatSet(const string_vector& codes) { cheat.assign(codes); }

bool Interface::cap(const string& name) { return option(name); }

any Interface::get(const string& name) { return cap(name) ? any(*option(name)) : any(); }

// An unknown name or a value that is not a bool changes nothing and gives false.
bool Interface::set(const string& name, const any& value) {
  if (!cap(name) || !value.is<bool>()) return false;
  *option(name) = value.get<bool>();
  option(name) == &settings.blurEmulation ? system.configureVideoEffects() : system.configureVideoPalette();
  return true;
}

bool GameBoyInterface::load(uint id) {
  return id == ID::GameBoy && system.load(this, System::Model::GameBoy);
}

// Shade 0 is the lightest: in grey it gives 3 * 0x5555 = 0xffff, and shade 3 gives 0.
uint64 GameBoyInterface::videoColor(uint32 shade) {
  static constexpr uint64 Greens[4] = {rgb(0xaeae, 0xd9d9, 0x2727), rgb(0x5858, 0xa0a0, 0x2828),
                                       rgb(0x2020, 0x6262, 0x2929), rgb(0x1a1a, 0x4545, 0x2a2a)};
  shade &= 3;
  uint grey = (3 - shade) * 0x5555;
  return settings.colorEmulation ? Greens[shade] : rgb(grey, grey, grey);
}

bool GameBoyColorInterface::load(uint id) {
  return id == ID::GameBoyColor && system.load(this, System::Model::GameBoyColor);
}

uint64 GameBoyColorInterface::videoColor(uint32 color) {
  uint r = bits(color, 0, 4), g = bits(color, 5, 9), b = bits(color, 10, 14);
  // Widens 5 bits to 16 by repeating them: 31 * 0x8421 >> 4 = 0xffff.
  if (!settings.colorEmulation) return rgb(r * 0x8421 >> 4, g * 0x8421 >> 4, b * 0x8421 >> 4);

  // The screen's filters let some of the other primaries through, and it never reaches white.
  auto level = [](uint mix) { return std::min(mix, 960u) * 0x401 >> 4; };
  // The weights of each row add up to 32, so white mixes to 31 * 32 = 992, is cut to 960 and comes
  // out as 0xf03c.
  return rgb(level(26 * r + 4 * g + 2 * b), level(24 * g + 8 * b), level(6 * r + 4 * g + 22 * b));
}

}  // namespace GameBoy
