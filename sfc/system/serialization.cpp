// A save state: a header, then every unit's own block in a fixed order.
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

void System::serializeInit() {
  serializer s;
  Emulator::StateHeader{}.serialize(s);
  serializeAll(s);
  _serializeSize = s.size();
}

serializer System::serialize() {
  if (!powered()) return {};
  serializer s{_serializeSize};
  Emulator::StateHeader{cartridge.information.sha256}.serialize(s);
  serializeAll(s);
  return s;
}

bool System::unserialize(serializer& s) {
  if (!loaded() || !Emulator::StateHeader::accept(s, _serializeSize)) return false;
  _restoring = true;
  power(false);
  _restoring = false;
  serializeAll(s);
  return true;
}

void System::serializeAll(serializer& s) {
  s(random, cartridge, cpu, smp, ppu, dsp);
  forEachChip([&](auto& chip) {
    if constexpr (requires { chip.serialize(s); }) chip.serialize(s);
  });
  s(controllerPort1, controllerPort2, expansionPort);
}

}  // namespace SuperFamicom
