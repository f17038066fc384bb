// A cartridge in one of the Sufami Turbo adapter's two slots: nothing but a ROM and a battery-backed RAM,
// which the adapter's board binds to the bus.
#pragma once

#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct SufamiTurboCartridge {
  explicit SufamiTurboCartridge(uint slotID) : slotID(slotID), pathID(slotID) {}

  void unload() { *this = SufamiTurboCartridge{slotID}; }
  void serialize(serializer& s) { s(ram); }

  uint slotID;  // the path id that the platform is asked for
  uint pathID;  // and the one that it answers
  MappedRAM rom;
  MappedRAM ram;
};

extern SufamiTurboCartridge sufamiturboA;
extern SufamiTurboCartridge sufamiturboB;

}  // namespace SuperFamicom
