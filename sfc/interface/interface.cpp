/*
 * Presents the emulated console to a front end. The constructor lists the medium, devices and
 * ports; after that, calls are mostly handed on to the system, the cartridge, the ports and the
 * settings. A slot's medium loads only once the system is loaded, and unloading saves first.
 * Colour numbers of 19 bits are turned into three 16-bit levels here. The on-off options share one
 * lookup by name, while the text that governs meetings has a parser of its own.
 */
#include "sfc/interface/interface.hpp"

#include "gb/gb.hpp"
#include "sfc/cartridge/cartridge.hpp"
#include "sfc/controller/controller.hpp"
#include "sfc/coprocessor/epsonrtc/epsonrtc.hpp"
#include "sfc/coprocessor/sharprtc/sharprtc.hpp"
#include "sfc/expansion/expansion.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

namespace {

using Input = Emulator::Interface::Input;
using Inputs = vector<Input>;

constexpr uint Button = 0;
constexpr uint Axis = 1;

Inputs buttons(std::initializer_list<const char*> names, Inputs inputs = {}) {
  for (auto name : names) inputs.append({Button, name});
  return inputs;
}

// The axes come before the buttons, so the mouse's list runs X-axis, Y-axis, Left, Right.
Inputs pointer(std::initializer_list<const char*> names) {
  return buttons(names, {{Axis, "X-axis"}, {Axis, "Y-axis"}});
}

// The inputs of several like devices on one port, numbered from `first` to `last`.
Inputs several(const Inputs& device, uint first, uint last) {
  // For the multitap, 2 to 5 repeats the gamepad's twelve inputs four times, from "Port 2 - Up" to
  // "Port 5 - Start".
  Inputs inputs;
  for (uint number = first; number <= last; number++) {
    for (auto& input : device) inputs.append({input.type, string{"Port ", number, " - ", input.name}});
  }
  return inputs;
}

// Gives null for an unknown name. `cap`, `get` and `set` all look names up here, so an option
// added to this list is known to all three.
bool* option(const string& name) {
  if (name == "Blur Emulation") return &settings.blurEmulation;
  if (name == "Color Emulation") return &settings.colorEmulation;
  if (name == "Scanline Emulation") return &settings.scanlineEmulation;
  return nullptr;
}

// "wandering 42" selects wandering meetings with seed 42. Text that matches no form returns false
// and leaves the settings as they were.
bool setMeetings(const string& text) {
  auto words = text.split(" ");
  if (text == "at frame ends") {
    settings.meetings = Meetings::AtFrameEnds;
  } else if (text == "never") {
    settings.meetings = Meetings::Never;
  } else if (words.size() == 2 && words[0] == "wandering") {
    settings.meetings = Meetings::Wandering;
    settings.wanderSeed = toNatural(words[1]);
  } else {
    return false;
  }
  return true;
}

// The slot is tested first, so the cartridge is never asked to load a medium that it has no slot
// for.
bool loadSlot(uint id) {
  switch (id) {
  case ID::BSMemory: return cartridge.has.BSMemorySlot && cartridge.loadBSMemory();
  case ID::SufamiTurboA: return cartridge.has.SufamiTurboSlots && cartridge.loadSufamiTurboA();
  case ID::SufamiTurboB: return cartridge.has.SufamiTurboSlots && cartridge.loadSufamiTurboB();
  default: return false;
  }
}

// A television darkens the lower half of the range.
constexpr uint8 GammaRamp[32] = {0,   1,   3,   6,   10,  15,  21,  28,  36,  45,  55,
                                 66,  78,  91,  105, 120, 136, 144, 152, 160, 168, 176,
                                 184, 192, 200, 208, 216, 224, 232, 240, 248, 255};

}  // namespace

Interface::Interface() {
  information = {"Nintendo", "Super Famicom", true, true};
  media.append({ID::SuperFamicom, "Super Famicom", "sfc"});

  Device none{ID::Device::None, "None", {}};
  Device gamepad{ID::Device::Gamepad, "Gamepad",
                 buttons({"Up", "Down", "Left", "Right", "B", "A", "Y", "X", "L", "R", "Select", "Start"})};
  Device mouse{ID::Device::Mouse, "Mouse", pointer({"Left", "Right"})};
  Device multitap{ID::Device::SuperMultitap, "Super Multitap", several(gamepad.inputs, 2, 5)};
  Device scope{ID::Device::SuperScope, "Super Scope", pointer({"Trigger", "Cursor", "Turbo", "Pause"})};
  Device justifier{ID::Device::Justifier, "Justifier", pointer({"Trigger", "Start"})};
  Device justifiers{ID::Device::Justifiers, "Justifiers", several(justifier.inputs, 1, 2)};
  Device satellaview{ID::Device::Satellaview, "Satellaview", {}};
  Device link{ID::Device::S74QX, "74qx", {}};

  ports.append({ID::Port::Controller1, "Controller Port 1", {none, gamepad, mouse}});
  ports.append({ID::Port::Controller2,
                "Controller Port 2",
                {none, gamepad, mouse, multitap, scope, justifier, justifiers}});
  ports.append({ID::Port::Expansion, "Expansion Port", {none, satellaview, link}});
}

Interface::~Interface() { Interface::unload(); }

string Interface::manifest() { return cartridge.manifest(); }

string Interface::title() { return cartridge.title(); }

Interface::VideoInformation Interface::videoInformation() {
  // A frame is this many lines of 1364 clocks each: 262 lines make 357,368 clocks.
  uint lines = system.region() == System::Region::NTSC ? 262 : 312;
  return {.width = 256,
          .height = 240,
          .internalWidth = 512,
          .internalHeight = 480,
          .aspectCorrection = 8.0 / 7.0,
          .refreshRate = system.cpuFrequency() / (lines * 1364)};
}

// Four bits of brightness above five each of blue, green and red.
uint32 Interface::videoColors() { return 1 << 19; }

uint64 Interface::videoColor(uint32 color) {
  // Brightness 0 is not quite black.
  uint brightness = bits(color, 15, 18);
  // Brightness 15 gives 64/64 and leaves a level whole, 7 gives 32/64 and 1 gives 8/64.
  uint sixtyFourths = brightness ? (brightness + 1) * 4 : 1;
  auto level = [&](uint component) -> uint64 {
    // Both ways stretch five bits to the full 16: component 31 becomes 255 * 0x101 = 65535 through
    // the ramp, and 31 * 0x8421 >> 4 = 65535 without it.
    uint full = settings.colorEmulation ? GammaRamp[component] * 0x101 : component * 0x8421 >> 4;
    return full * sixtyFourths / 64;
  };
  // The order is reversed: red, lowest in the colour number, ends up highest, at bit 32, with
  // green at 16 and blue at 0. The shift by 32 relies on `level` returning 64 bits.
  return level(bits(color, 0, 4)) << 32 | level(bits(color, 5, 9)) << 16 | level(bits(color, 10, 14));
}

bool Interface::loaded() { return system.loaded(); }

string Interface::sha256() { return cartridge.information.sha256; }

bool Interface::load(uint id) {
  if (id == ID::SuperFamicom) return system.load(this);
  if (!loaded() || !loadSlot(id)) return false;
  system.serializeInit();  // the medium's RAM may have another size now
  return true;
}

void Interface::save() { system.save(); }

void Interface::unload() {
  save();
  system.unload();
}

void Interface::connect(uint port, uint device) {
  // The choice is stored in the settings even when the port ignores the call, as the expansion
  // port does while the system is not powered.
  if (port == ID::Port::Controller1) controllerPort1.connect(settings.controllerPort1 = device);
  if (port == ID::Port::Controller2) controllerPort2.connect(settings.controllerPort2 = device);
  if (port == ID::Port::Expansion) expansionPort.connect(settings.expansionPort = device);
}

void Interface::power() { system.power(false); }

void Interface::reset() { system.power(true); }

// A host that runs ahead, rewinds or plays over a network saves between any two frames. Meeting at every
// frame's end, the units are where such a save brings them, so saving changes nothing about the run.
void Interface::run() { system.run(); }

bool Interface::rtc() { return cartridge.has.EpsonRTC || cartridge.has.SharpRTC; }

void Interface::rtcSynchronize() {
  if (cartridge.has.EpsonRTC) epsonrtc.sync();
  if (cartridge.has.SharpRTC) sharprtc.sync();
}

// A size of 0 tells the caller that no state can be taken, because the meeting did not succeed.
uint Interface::stateSize() { return system.meet() ? system.serializeSize() : 0; }

void Interface::serializeState(serializer& s) { system.serializeState(s); }

// While the system offers no states, the serializer is left unread and the answer is false.
bool Interface::unserialize(serializer& s) { return system.statesOffered() && system.unserialize(s); }

void Interface::cheatSet(const string_vector& list) {
  // The console's own list is emptied even when the new codes go to the Game Boy's, so no earlier
  // code stays active in it.
  cheat.reset();
  (cartridge.has.ICD2 ? GameBoy::cheat : cheat).assign(list);
  // This has to follow the new list: the bus rebuilds its pages according to whether codes exist,
  // and gives out no direct bytes while they do.
  bus.cheatsChanged();
}

bool Interface::cap(const string& name) { return option(name); }

// An unknown name gives an empty value, and so does "Meetings", which `option` does not hold.
any Interface::get(const string& name) {
  if (bool* setting = option(name)) return *setting;
  return {};
}

// "Meetings": "at frame ends", "never" (no state can be taken then), or "wandering" and a seed.
bool Interface::set(const string& name, const any& value) {
  if (name == "Meetings" && value.is<string>()) return setMeetings(value.get<string>());
  bool* setting = option(name);
  // A value of another type is refused rather than converted, and the setting keeps its old value.
  if (!setting || !value.is<bool>()) return false;
  *setting = value.get<bool>();
  if (setting == &settings.blurEmulation) system.configureVideoEffects();
  // `videoColor` depends on this setting, so colours worked out before the change no longer match
  // it.
  if (setting == &settings.colorEmulation) system.configureVideoPalette();
  return true;
}

}  // namespace SuperFamicom
