// A save state: a header, then every unit's own block in a fixed order, then the appendix: what the next
// frames also depend on, in a fixed order of its own, then the picture as drawn so far, and last the
// supplement, which later units' needs have added, and at the very end the progress: whether a frame is held
// for the next run, and how far the units have come in work that a state may interrupt, such as a DMA. A
// state that ends before the appendix, the picture, the supplement or the progress still loads, and the parts
// that it lacks keep their power-on values.
#include "emulator/audio.hpp"
#include "emulator/state-header.hpp"
#include "sfc/controller/controller.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/expansion/expansion.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/smp/smp.hpp"
#include "sfc/system/chips.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

// The audio streams exist from power-on, so the size is counted again then.
void System::serializeInit() {
  serializer s;
  Emulator::StateHeader{}.serialize(s);
  serializeAll(s);
  _baseSize = s.size();
  serializeAppendix(s);
  _pictureAt = s.size();
  ppu.serializePicture(s, false);
  _supplementAt = s.size();
  serializeSupplement(s);
  _progressAt = s.size();
  serializeProgress(s);
  _serializeSize = s.size();
}

void System::serializeState(serializer& s) {
  Emulator::StateHeader{cartridge.information.sha256}.serialize(s);
  serializeAll(s);
  serializeAppendix(s);
  ppu.serializePicture(s, _frameHeld);
  serializeSupplement(s);
  serializeProgress(s);
}

bool System::unserialize(serializer& s) {
  if (!powered() || !Emulator::StateHeader::accept(s, _baseSize)) return false;
  bool complete = s.capacity() >= _serializeSize;
  bool known = s.capacity() == _baseSize || s.capacity() == _pictureAt || s.capacity() == _supplementAt ||
               s.capacity() == _progressAt;
  if (!complete && !known) return false;
  _restoring = true;
  power(false);
  _restoring = false;
  serializeAll(s);
  if (s.capacity() >= _pictureAt) serializeAppendix(s);
  if (s.capacity() >= _supplementAt) {
    ppu.serializePicture(s, false);
  } else {
    ppu.clearPicture();
  }
  if (s.capacity() >= _progressAt) serializeSupplement(s);
  if (complete) serializeProgress(s);
  return true;
}

void System::serializeAll(serializer& s) {
  s(random, cartridge, cpu, smp, ppu, dsp);
  forEachChip([&](auto& chip) {
    if constexpr (requires { chip.serialize(s); }) chip.serialize(s);
  });
  s(controllerPort1, controllerPort2, expansionPort);
}

void System::serializeAppendix(serializer& s) {
  forEachChip([&](auto& chip) {
    if constexpr (requires { chip.serializeAppendix(s); }) chip.serializeAppendix(s);
  });
  controllerPort1.serializeAppendix(s);
  controllerPort2.serializeAppendix(s);
  expansionPort.serializeAppendix(s);
  Emulator::audio.serialize(s);
}

void System::serializeSupplement(serializer& s) {
  forEachChip([&](auto& chip) {
    if constexpr (requires { chip.serializeSupplement(s); }) chip.serializeSupplement(s);
  });
}

void System::serializeProgress(serializer& s) {
  s(_frameHeld);
  cpu.serializeDmaRecord(s);
  forEachChip([&](auto& chip) {
    if constexpr (requires { chip.serializeProgress(s); }) chip.serializeProgress(s);
  });
}

}  // namespace SuperFamicom
