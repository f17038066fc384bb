#include "gb/system/system.hpp"

#include "emulator/audio.hpp"
#include "emulator/manifest.hpp"
#include "emulator/platform.hpp"
#include "emulator/state-header.hpp"
#include "emulator/video.hpp"
#include "gb/apu/apu.hpp"
#include "gb/cartridge/cartridge.hpp"
#include "gb/cpu/cpu.hpp"
#include "gb/ppu/ppu.hpp"
#include "kesl/assert.hpp"
#include "kesl/tml.hpp"

namespace GameBoy {

Emulator::Scheduler scheduler;
Emulator::Cheat cheat;
Settings settings;
SuperGameBoyInterface* superGameBoy = nullptr;
System system;

bool System::load(Emulator::Interface* owner, Model model, maybe<uint> pathID) {
  save();
  unload();
  _model = model;
  bool booted = isSuperGameBoy() ? loadBootROM(*pathID, "board/icd2/rom/name")
                                 : loadBootROM(ID::System, "system/cpu/rom/name");
  if (!booted || !cartridge.load()) {
    cartridge.unload();
    return false;
  }
  serializeInit();
  interface = owner;
  return _loaded = true;
}

// A manifest need not name a boot ROM: zeros are NOPs, and lead to the game's entry point.
bool System::loadBootROM(uint pathID, const string& key) {
  auto manifest = openFile(pathID, "manifest.tml", true);
  if (!manifest) return false;
  bootROM = {};
  string name = TML::unserialize(Emulator::Manifest::read(*manifest))[key].text();
  if (!name) return true;
  auto file = openFile(pathID, name, true);
  if (file) file->read(bootROM.data(), isGameBoyColor() ? 2048 : 256);
  return bool(file);
}

void System::save() {
  if (loaded()) cartridge.save();
}

void System::unload() {
  if (!loaded()) return;
  cartridge.unload();
  cheat.reset();
  _loaded = _powered = false;
}

void System::init() { KESL_ASSERT(interface != nullptr); }

void System::power() {
  if (!loaded()) return;
  if (!isSuperGameBoy()) {
    Emulator::video.reset();
    Emulator::video.setInterface(interface);
    configureVideoPalette();
    configureVideoEffects();
    Emulator::audio.reset();
    Emulator::audio.setInterface(interface);
  }

  scheduler.reset();
  bus.power();
  cartridge.power();
  cpu.power();
  ppu.power();
  apu.power();
  scheduler.setPrimary(cpu);
  clocksExecuted = 0;
  _powered = true;
  // The audio stream exists from here on.
  serializeInit();
}

void System::run(uint clocks, bool meeting) {
  using Mode = Emulator::Scheduler::Mode;
  if (!_powered) return;
  _clocksGranted = clocks;
  while (scheduler.enter(meeting ? Mode::SyncAll : Mode::Run) == Emulator::Scheduler::Event::Frame) {
    if (!isSuperGameBoy()) return ppu.refresh();
  }
}

bool System::met() const { return !_powered || scheduler.met(); }

void System::meet() {
  if (!_powered) return;
  _clocksGranted = 0;
  // The picture unit hands over its frames on the way, which a save leaves out.
  while (scheduler.synchronizeAll() == Emulator::Scheduler::Event::Frame) continue;
}

void System::configureVideoPalette() {
  if (!isSuperGameBoy()) Emulator::video.setPalette();
}

// The liquid crystal is slow, and games that flicker objects count on it.
void System::configureVideoEffects() {
  if (!isSuperGameBoy())
    Emulator::video.setEffect(Emulator::Video::Effect::FrameBlend, settings.blurEmulation);
}

void System::serializeInit() {
  serializer s;
  Emulator::StateHeader{}.serialize(s);
  serializeAll(s);
  _baseSize = s.size();
  serializeAppendix(s);
  _supplementAt = s.size();
  serializeSupplement(s);
  _serializeSize = s.size();
}

void System::serializeState(serializer& s) {
  Emulator::StateHeader{cartridge.sha256()}.serialize(s);
  serializeAll(s);
  serializeAppendix(s);
  serializeSupplement(s);
}

// A state that ends before the appendix or the supplement still loads, and what it lacks keeps its power-on
// values.
bool System::unserialize(serializer& s) {
  if (!_powered || !Emulator::StateHeader::accept(s, _baseSize)) return false;
  bool complete = s.capacity() >= _serializeSize;
  if (!complete && s.capacity() != _baseSize && s.capacity() != _supplementAt) return false;
  power();
  serializeAll(s);
  if (s.capacity() >= _supplementAt) serializeAppendix(s);
  if (complete) serializeSupplement(s);
  return true;
}

void System::serializeAll(serializer& s) {
  s(cartridge);
  serialize(s);
  s(cpu, ppu, apu);
}

// On a Super Game Boy, the console's mixer holds the sound.
void System::serializeAppendix(serializer& s) {
  if (!isSuperGameBoy()) Emulator::audio.serialize(s);
  cartridge.serializeAppendix(s);
  cpu.serializeAppendix(s);
  ppu.serializeAppendix(s);
}

void System::serializeSupplement(serializer& s) { ppu.serializeSupplement(s); }

// Only the rest of an instruction can be uncollected.
void System::serialize(serializer& s) {
  s(clocksExecuted);
  if (s.loading() && clocksExecuted > PPU::ClocksPerFrame) clocksExecuted = 0;
}

}  // namespace GameBoy
