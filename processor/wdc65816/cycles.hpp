// The bus-cycle patterns from which the 65816's instructions are put together.
#pragma once

#include "processor/wdc65816/wdc65816.hpp"

namespace Processor {

// The program counter never carries into the program bank.
inline void WDC65816::jump(uint16 address) { r.pc = (r.pc & 0xff0000) | address; }

inline uint8 WDC65816::fetch() {
  uint24 address = r.pc;
  uint8 data = read(address);
  jump((readsMayJump() ? r.pc : address) + 1);
  return data;
}

// The bytes of an address operand lie in a row, unless the program counter wraps within its bank.
inline uint16 WDC65816::fetchWord() {
  if (const uint8* bytes = uint16(r.pc) < 0xffff ? readRun(r.pc, 2) : nullptr) {
    jump(r.pc + 2);
    return bytes[0] | bytes[1] << 8;
  }
  uint8 low = fetch();
  return low | fetch() << 8;
}

inline uint24 WDC65816::fetchLong() {
  if (const uint8* bytes = uint16(r.pc) < 0xfffe ? readRun(r.pc, 3) : nullptr) {
    jump(r.pc + 3);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16;
  }
  uint16 address = fetchWord();
  return address | fetch() << 16;
}

inline uint8 WDC65816::fetchDirect() {
  uint8 offset = fetch();
  idleDirect();
  return offset;
}

// An operand whose last byte ends the instruction.
template <typename Word>
Word WDC65816::fetchLast() {
  if constexpr (sizeof(Word) == 1) {
    lastCycle();
    return fetch();
  } else {
    uint8 low = fetch();
    lastCycle();
    return low | fetch() << 8;
  }
}

inline uint16 WDC65816::readWord(Location location) {
  uint8 low = read(location.low);
  return low | read(location.high) << 8;
}

// Data whose last byte ends the instruction.
template <typename Word>
Word WDC65816::readLast(Location location) {
  if constexpr (sizeof(Word) == 1) {
    lastCycle();
    return read(location.low);
  } else {
    uint8 low = read(location.low);
    lastCycle();
    return low | read(location.high) << 8;
  }
}

// Emulation mode holds the stack in page 1.
inline void WDC65816::confineStack() {
  if (r.e) setByte(r.s, 1, 0x01);
}

inline uint8 WDC65816::pull() {
  r.s++;
  confineStack();
  return read(r.s);
}

// Most stack instructions that the 6502 lacked run out of page 1 even in emulation mode, and put the stack
// pointer back into it only when they end.
inline void WDC65816::pushNative(uint8 data) {
  write(r.s, data);
  r.s--;
}

inline uint8 WDC65816::pullNative() { return read(++r.s); }

// The last cycle of a two-cycle instruction becomes a read when an interrupt is about to be taken.
inline void WDC65816::idleImplied() {
  lastCycle();
  if (interruptPending()) {
    read(r.pc);
  } else {
    idle();
  }
}

// A direct page that does not begin on a page boundary costs an addition.
inline void WDC65816::idleDirect() {
  if (byte(r.d, 0)) idle();
}

// An indexed read saves a cycle when only the address's low byte needs adding to.
inline void WDC65816::idleIndex(uint16 base, uint16 index) {
  if (!r.p.x || base >> 8 != (base + index) >> 8) idle();
}

// Only emulation mode keeps the 6502's penalty for branching into another page.
inline void WDC65816::idleBranch(uint16 target) {
  if (r.e && byte(r.pc, 1) != byte(target, 1)) idle();
}

}  // namespace Processor
