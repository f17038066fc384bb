// The NEC DSPs: DSP-1 to DSP-4 are a uPD7725, ST010 and ST011 a uPD96050, each with its own firmware.
// The S-CPU sees a data and a status register and, on the larger chip's boards, the battery-backed data RAM.
// Every instruction takes one clock, and the chip never stops: firmware waits by polling.
#pragma once

#include "kesl/vector.hpp"
#include "processor/upd96050/upd96050.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct NECDSP final : Processor::uPD96050, Thread {
  void power();
  void serialize(serializer&);

  // The program ROM followed by the data ROM; empty if the cartridge has no such chip.
  vector<uint8> firmware() const;

  // Boards differ in which address line tells the two registers apart; their maps bring it down to bit 0.
  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);

  uint8 readRAM(uint24 address, uint8 data);
  void writeRAM(uint24 address, uint8 data);

  uint Frequency = 0;

private:
  static void Enter();
  void main();
};

extern NECDSP necdsp;

}  // namespace SuperFamicom
