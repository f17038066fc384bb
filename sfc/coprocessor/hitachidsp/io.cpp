// The registers at 7F40-7FFF. Only ten address lines are decoded, so they also show at 6F40-6FFF.
#include "sfc/coprocessor/hitachidsp/hitachidsp.hpp"

namespace SuperFamicom {

namespace {

constexpr uint8 Running = 0x40, Halted = 0x02;

// Moves both views onto one set of case labels: 6F40 keeps 340 of its low ten bits and becomes
// 7F40.
uint decode(uint address) { return 0x7c00 | (address & 0x3ff); }

}  // namespace

uint8 HitachiDSP::dspRead(uint24 address, uint8) {
  switch (uint port = decode(address)) {
  case 0x7f40 ... 0x7f42: return byte(io.dmaSource, port - 0x7f40);
  case 0x7f43 ... 0x7f44: return byte(io.dmaLength, port - 0x7f43);
  case 0x7f45 ... 0x7f47: return byte(io.dmaTarget, port - 0x7f45);
  case 0x7f48: return io.cachePage;
  case 0x7f49 ... 0x7f4b: return byte(io.programOffset, port - 0x7f49);
  case 0x7f4c: return io.r7f4c;
  case 0x7f4d ... 0x7f4e: return byte(io.pageNumber, port - 0x7f4d);
  case 0x7f4f: return io.programCounter;
  case 0x7f50: return io.waitStates;
  case 0x7f51: return io.r7f51;
  case 0x7f52: return io.r7f52;
  case 0x7f53 ... 0x7f5f: return regs.halt ? Halted : Running;
  case 0x7f60 ... 0x7f7f: return vectors[port & 0x1f];
  case 0x7f80 ... 0x7faf:
  // Sixteen registers of three bytes each, lowest byte first, seen twice. 7F85 is 5 within its
  // block of 64: register 1, byte 2.
  case 0x7fc0 ... 0x7fef: return byte(regs.gpr[port % 64 / 3], port % 64 % 3);
  }
  // The gaps, such as 7FB0-7FBF, and what lies below 7F40.
  return 0;
}

void HitachiDSP::dspWrite(uint24 address, uint8 data) {
  switch (uint port = decode(address)) {
  case 0x7f40 ... 0x7f42: setByte(io.dmaSource, port - 0x7f40, data); break;
  case 0x7f43 ... 0x7f44: setByte(io.dmaLength, port - 0x7f43, data); break;
  case 0x7f45 ... 0x7f46: setByte(io.dmaTarget, port - 0x7f45, data); break;
  // The last byte of the target also asks for the DMA, so source, length and the lower target
  // bytes must be written before it. The copying is done later, by `main`. While a program runs,
  // the byte is stored but starts nothing.
  case 0x7f47:
    setByte(io.dmaTarget, 2, data);
    if (regs.halt) io.dmaRequest = true;
    break;
  case 0x7f48: io.cachePage = data; break;
  case 0x7f49 ... 0x7f4b: setByte(io.programOffset, port - 0x7f49, data); break;
  case 0x7f4c: io.r7f4c = data; break;
  case 0x7f4d ... 0x7f4e: setByte(io.pageNumber, port - 0x7f4d, data); break;
  // Writing the counter starts the core, so the page number and program offset must already be in
  // place. During a run it is only stored.
  case 0x7f4f:
    io.programCounter = data;
    if (regs.halt) start();
    break;
  case 0x7f50: io.waitStates = data & 0x77; break;
  case 0x7f51: io.r7f51 = data; break;
  case 0x7f52: io.r7f52 = data; break;
  case 0x7f60 ... 0x7f7f: vectors[port & 0x1f] = data; break;
  case 0x7f80 ... 0x7faf:
  case 0x7fc0 ... 0x7fef: setByte(regs.gpr[port % 64 / 3], port % 64 % 3, data); break;
  }
}

void HitachiDSP::start() {
  // The counter picks a word in a page of 256: page 2 and counter 0x10 give 0x210, in the page
  // 1024 bytes past the program offset.
  regs.pc = io.pageNumber << 8 | io.programCounter;
  regs.halt = false;
}

}  // namespace SuperFamicom
