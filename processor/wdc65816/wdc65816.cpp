#include "processor/wdc65816/wdc65816.hpp"

#include "processor/wdc65816/addressing.hpp"

namespace Processor {

// The IRQ pin falls too: whichever chip held it up is being reset as well.
void WDC65816::power() {
  r = {};
  r.s = 0x01ff;
  r.p.i = r.p.x = r.p.m = true;
  r.e = true;
  r.vector = 0xfffc;
}

// The reset line forces only what a 6502 program needs to start: emulation mode with its widths, the direct
// page in page 0, both banks 0, the high bytes of X, Y and S as a 6502 has them, decimal mode off and IRQs
// masked. A, the low bytes of X, Y and S and the other flags keep what they held. Leaving reset, the
// processor goes through an interrupt entry whose three pushes are reads, so S ends three lower, still in
// page 1. The IRQ pin falls as at power-on.
void WDC65816::reset() {
  r.pc = 0;
  r.x = byte(r.x, 0);
  r.y = byte(r.y, 0);
  r.s = 0x0100 | uint8(r.s - 3);
  r.d = 0;
  r.b = 0;
  r.p.i = r.p.x = r.p.m = true;
  r.p.d = false;
  r.e = true;
  r.irq = r.wai = r.stp = false;
  r.vector = 0xfffc;
}

void WDC65816::push(uint8 data) {
  pushNative(data);
  confineStack();
}

// What every interrupt, from hardware or software, leaves for RTI.
void WDC65816::pushContext(uint8 status) {
  if (!r.e) push(byte(r.pc, 2));
  push(byte(r.pc, 1));
  push(byte(r.pc, 0));
  push(status);
  r.p.i = true;
  r.p.d = false;
}

// In emulation mode IRQ and BRK share a vector, and bit 4 of the pushed status tells them apart.
void WDC65816::beginInterrupt() {
  read(r.pc);
  idle();
  pushContext(r.e ? r.p & ~0x10 : r.p);
}

// Nothing is polled here, so a handler's first instruction always runs.
void WDC65816::interrupt() {
  beginInterrupt();
  r.pc = readWord(linear(r.vector));
}

// Left for a save state, both waits keep their flag, and the owner's next step brings them back here,
// to the same poll that it would have made next.
void WDC65816::instructionWait() {
  r.wai = true;
  while (r.wai) {
    if (synchronizing()) return;
    lastCycle();
    idle();
  }
  idle();
}

void WDC65816::instructionStop() {
  r.stp = true;
  while (r.stp && !synchronizing()) {
    lastCycle();
    idle();
  }
}

void WDC65816::serialize(serializer& s) {
  s(r.pc, r.a, r.x, r.y, r.z, r.s, r.d, r.b);
  s(r.p.c, r.p.z, r.p.i, r.p.d, r.p.x, r.p.m, r.p.v, r.p.n);
  s(r.e, r.irq, r.wai, r.stp, r.mdr, r.vector);
}

}  // namespace Processor
