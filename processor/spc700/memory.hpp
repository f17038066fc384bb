// The SPC700's bus steps, from which every instruction is built.
// The types do the wrapping: a direct-page offset stays within its page, an address within 64 KiB.
#pragma once

#include "processor/spc700/spc700.hpp"

namespace Processor {

inline uint8 SPC700::fetch() { return read(r.pc++); }

inline uint16 SPC700::fetchWord() {
  uint8 low = fetch();
  return fetch() << 8 | low;
}

// The cycle after an opcode always reads the next byte, whether or not it is an operand.
inline void SPC700::dummyRead() { read(r.pc); }

// While the core works inside, the bus goes on reading the next byte of the program...
inline void SPC700::idleAtPC() { idle(r.pc); }

inline void SPC700::idleAtPC(uint cycles) {
  while (cycles--) idleAtPC();
}

// ...or, beside a push or a pull, the top of the stack.
inline void SPC700::idleAtStack() { idle(0x0100 | r.s); }

inline uint16 SPC700::readWord(uint16 address) {
  uint8 low = read(address);
  return read(address + 1) << 8 | low;
}

inline uint8 SPC700::load(uint8 offset) { return read(r.p.p << 8 | offset); }

inline uint16 SPC700::loadWord(uint8 offset) {
  uint8 low = load(offset);
  return load(offset + 1) << 8 | low;
}

inline void SPC700::store(uint8 offset, uint8 data) { write(r.p.p << 8 | offset, data); }

inline void SPC700::push(uint8 data) { write(0x0100 | r.s--, data); }

inline void SPC700::pushPC() {
  push(byte(r.pc, 1));
  push(byte(r.pc, 0));
}

inline uint8 SPC700::pull() { return read(0x0100 | ++r.s); }

inline void SPC700::pullPC() {
  uint8 low = pull();
  r.pc = pull() << 8 | low;
}

}  // namespace Processor
