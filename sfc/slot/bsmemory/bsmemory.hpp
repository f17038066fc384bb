// The BS Memory pack: either a mask ROM, or a flash memory into which a game stores what it has downloaded.
// The flash takes commands as sequences of writes to a few addresses in its first 64 KiB.
// What is stored lasts until the game is unloaded: it does not go to the pack's file, only into save states.
#pragma once

#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct BSMemory final : Memory {
  // An empty slot is given a blank pack.
  void load();
  void unload() { *this = {}; }
  void power();
  void serializeAppendix(serializer&);

  uint size() const override { return memory.size(); }
  uint8 read(uint24 address, uint8 data) override;
  void write(uint24 address, uint8 data) override;

  uint pathID = ID::BSMemory;
  MappedRAM memory;  // its write protection is the flash's lock
  bool readOnly = false;

private:
  void command(uint16 address, uint8 data);

  uint32 history = 0;  // the bytes written to the command addresses, the latest lowest
  uint8 previous = 0;
  uint8 latest = 0;
  bool statusMode = false;
  bool idMode = false;
  bool programming = false;
};

extern BSMemory bsmemory;

}  // namespace SuperFamicom
