/*
 * Brings the machine up in two stages: load brings in the units and measures the save state, then
 * power starts them and plugs in the devices. Frames run only after both. unserialize goes through
 * power as well, with restoring() set, which spares the video settings and, if the bus is
 * unchanged, the console's mappings. run and meet share _frameHeld, by which a frame that ended
 * during a meeting reaches the next run.
 */
#include "sfc/system/system.hpp"

#include <ctime>

#include "emulator/audio.hpp"
#include "emulator/platform.hpp"
#include "emulator/video.hpp"
#include "kesl/tml.hpp"
#include "sfc/controller/controller.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/expansion/expansion.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/smp/smp.hpp"
#include "sfc/system/chips.hpp"

namespace SuperFamicom {

System system;

namespace {

// The console's own registers and work RAM are mapped at every power-on, each before its last mapping is
// released; the S-DD1 and an expansion device add theirs.
constexpr uint ConsoleBusIDs = 12;

}  // namespace

bool System::load(Emulator::Interface* owner) {
  save();
  unload();
  information = {};
  if (!loadUnits()) {
    // unload would return at once here, since loaded is still false, so the units are released
    // directly.
    unloadUnits();
    return false;
  }
  serializeInit();
  interface = owner;
  return information.loaded = true;
}

bool System::loadUnits() {
  auto file = Emulator::platform->open(ID::System, "manifest.tml", vfs::file::mode::read, true);
  if (!file) return false;
  information.manifest = file->reads();
  auto node = TML::unserialize(information.manifest)["system"];

  bus.reset();
  if (!cpu.load(node) || !smp.load(node) || !ppu.load(node) || !dsp.load(node)) return false;
  // The IDs are counted once the cartridge has taken its own: with 11 left, the console could run
  // short at power-on.
  if (!cartridge.load() || bus.freeIDs() < ConsoleBusIDs) return false;
  if (cartridge.information.region == "PAL") {
    information.region = Region::PAL;
    information.cpuFrequency = PalFrequency;
  }
  if (cartridge.has.ICD2 && !icd2.load()) return false;
  if (cartridge.has.BSMemorySlot) bsmemory.load();
  return true;
}

void System::save() {
  if (loaded()) cartridge.save();
}

void System::unload() {
  if (!loaded()) return;
  information.loaded = information.powered = false;
  unloadUnits();
  interface = nullptr;
  Emulator::video.reset();
  Emulator::audio.reset();
}

void System::unloadUnits() {
  // The list holds bare pointers to the devices, so it is emptied before the ports give them up.
  cpu.peripheralThreads.reset();
  controllerPort1.unload();
  controllerPort2.unload();
  expansionPort.unload();
  forEachChip([](auto& chip) {
    if constexpr (requires { chip.unload(); }) chip.unload();
  });
  // Last, because forEachChip reads cartridge.has to find the chips.
  cartridge.unload();
}

void System::power(bool reset) {
  if (!loaded()) return;
  // A state leaves the colours as they are, and replaces all that comes up at random.
  if (!restoring() || !powered()) {
    Emulator::video.reset();
    Emulator::video.setInterface(interface);
    configureVideoPalette();
    configureVideoEffects();
  }
  Emulator::audio.reset();
  Emulator::audio.setInterface(interface);
  using Entropy = Emulator::Random::Entropy;
  random.setEntropy(restoring() ? Entropy::None : Entropy::Low);
  random.seed(uint32(std::clock()));

  // Settled before the units are powered, as they may ask mapped(). If the last power-on left the
  // count at 40 and it is now 41, the mappings are made again.
  _mapped = restoring() && powered() && bus.changes() == _busChanges;
  scheduler.reset();
  cpu.power(reset);
  smp.power(reset);
  dsp.power(reset);
  ppu.power(reset);
  forEachChip([]<typename Chip>(Chip& chip) {
    if constexpr (requires { chip.power(); }) chip.power();
    if constexpr (std::derived_from<Chip, Thread>) cpu.coprocessorThreads.append(&chip);
  });
  scheduler.setPrimary(cpu);
  if (settings.meetings == Meetings::Wandering) scheduler.wander(settings.wanderSeed);
  _frameHeld = false;
  information.powered = true;

  controllerPort1.power(ID::Port::Controller1);
  controllerPort2.power(ID::Port::Controller2);
  expansionPort.power();
  controllerPort1.connect(settings.controllerPort1);
  controllerPort2.connect(settings.controllerPort2);
  expansionPort.connect(settings.expansionPort);
  // Taken after the expansion device is connected, since its mappings count too.
  _busChanges = bus.changes();
  if (!restoring()) serializeInit();
}

bool System::run() {
  using Event = Emulator::Scheduler::Event;
  using Mode = Emulator::Scheduler::Mode;
  if (!powered()) return false;
  Mode mode = settings.meetings == Meetings::Wandering ? Mode::Wander : Mode::Run;
  // A held frame is handed out without entering the scheduler, and the exchange clears it so that
  // it counts once.
  if (!std::exchange(_frameHeld, false) && scheduler.enter(mode) != Event::Frame) return false;
  // Comes before the threads move on to their safe points, as they may already draw the next
  // picture on the way.
  ppu.refresh();
  if (statesOffered()) _frameHeld = scheduler.synchronizeAll() == Event::Frame;
  return true;
}

// A frame held already must not be drawn over.
bool System::meet() {
  if (!powered() || !statesOffered()) return false;
  if (!_frameHeld && scheduler.synchronizeAll() == Emulator::Scheduler::Event::Frame) _frameHeld = true;
  return scheduler.met();
}

void System::configureVideoPalette() { Emulator::video.setPalette(); }

void System::configureVideoEffects() {
  Emulator::video.setEffect(Emulator::Video::Effect::Blur, settings.blurEmulation);
}

}  // namespace SuperFamicom
