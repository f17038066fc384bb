// The 65816's instructions that name data: an address phase, which depends only on the addressing mode, and
// then a data phase, which reads, writes or modifies.
#pragma once

#include "processor/wdc65816/algorithms.hpp"
#include "processor/wdc65816/cycles.hpp"

namespace Processor {

inline WDC65816::Location WDC65816::linear(uint32 address) { return {address, address + 1}; }

inline WDC65816::Location WDC65816::withinBank(uint8 bank, uint16 address) {
  return {bank << 16 | address, bank << 16 | uint16(address + 1)};
}

// Unlike the program, data carries on into the next bank.
inline WDC65816::Location WDC65816::inDataBank(uint32 offset) const { return linear((r.b << 16) + offset); }

// In emulation mode a direct page on a page boundary wraps as the 6502's zero page did.
inline WDC65816::Location WDC65816::inDirectPage(uint offset) const {
  if (r.e && !byte(r.d, 0)) return {r.d | uint8(offset), r.d | uint8(offset + 1)};
  return withinBank(0, r.d + offset);
}

// In emulation mode the second byte of a (d,x) pointer stays in the page of the first, wherever the direct
// page begins. The other modes carry into the next page once the direct page is off a page boundary.
inline WDC65816::Location WDC65816::inIndexedDirectPage(uint offset) const {
  Location pointer = inDirectPage(offset);
  if (r.e) pointer.high = (pointer.low & 0xff00) | uint8(pointer.low + 1);
  return pointer;
}

// The 6502 had no long pointers, so they never wrap within the page.
inline uint24 WDC65816::readLongPointer(uint8 offset) {
  uint16 address = readWord(withinBank(0, r.d + offset));
  return address | read(uint16(r.d + offset + 2)) << 16;
}

// A write cannot be taken back, so it always waits for the carry into the address's high byte.
inline WDC65816::Location WDC65816::indexDataBank(uint16 base, uint16 index, Access access) {
  access == Access::Read ? idleIndex(base, index) : idle();
  return inDataBank(base + index);
}

template <WDC65816::Mode mode>
WDC65816::Location WDC65816::locate([[maybe_unused]] Access access) {
  using enum Mode;
  if constexpr (mode == Bank) {
    return inDataBank(fetchWord());
  } else if constexpr (mode == BankX || mode == BankY) {
    return indexDataBank(fetchWord(), mode == BankX ? r.x : r.y, access);
  } else if constexpr (mode == Long || mode == LongX) {
    return linear(fetchLong() + (mode == LongX ? r.x : 0));
  } else if constexpr (mode == Direct) {
    return inDirectPage(fetchDirect());
  } else if constexpr (mode == DirectX || mode == DirectY) {
    uint8 offset = fetchDirect();
    idle();
    return inDirectPage(offset + (mode == DirectX ? r.x : r.y));
  } else if constexpr (mode == Indirect) {
    return inDataBank(readWord(locate<Direct>(access)));
  } else if constexpr (mode == IndexedIndirect) {
    uint8 offset = fetchDirect();
    idle();
    return inDataBank(readWord(inIndexedDirectPage(offset + r.x)));
  } else if constexpr (mode == IndirectIndexed) {
    return indexDataBank(readWord(locate<Direct>(access)), r.y, access);
  } else if constexpr (mode == IndirectLong || mode == IndirectLongY) {
    return linear(readLongPointer(fetchDirect()) + (mode == IndirectLongY ? r.y : 0));
  } else if constexpr (mode == Stack) {
    uint8 offset = fetch();
    idle();
    return withinBank(0, r.s + offset);
  } else {
    static_assert(mode == IndirectStack);
    uint16 pointer = readWord(locate<Stack>(access));
    idle();
    return inDataBank(pointer + r.y);
  }
}

template <typename Word, auto Algorithm, WDC65816::Mode mode>
void WDC65816::instructionRead() {
  if constexpr (mode == Mode::Immediate) {
    (this->*Algorithm)(fetchLast<Word>());
  } else {
    (this->*Algorithm)(readLast<Word>(locate<mode>(Access::Read)));
  }
}

template <typename Word, WDC65816::Register Source, WDC65816::Mode mode>
void WDC65816::instructionWrite() {
  Location location = locate<mode>(Access::Write);
  if constexpr (sizeof(Word) == 1) {
    lastCycle();
    write(location.low, byte(r.*Source, 0));
  } else {
    write(location.low, byte(r.*Source, 0));
    lastCycle();
    write(location.high, byte(r.*Source, 1));
  }
}

// The result goes back high byte first. While the 6502 worked it out, it wrote the operand back unchanged;
// emulation mode keeps that write, which a register that counts its writes can tell from an idle cycle.
template <typename Word, auto Algorithm, WDC65816::Mode mode>
void WDC65816::instructionModify() {
  Location location = locate<mode>(Access::Write);
  Word data = sizeof(Word) == 1 ? read(location.low) : readWord(location);
  if (r.e) {
    write(location.low, byte(data, 0));
  } else {
    idle();
  }
  data = (this->*Algorithm)(data);
  if constexpr (sizeof(Word) == 2) write(location.high, byte(data, 1));
  lastCycle();
  write(location.low, byte(data, 0));
}

template <typename Word, auto Algorithm, WDC65816::Register Target>
void WDC65816::instructionImpliedModify() {
  idleImplied();
  assign<Word>(r.*Target, (this->*Algorithm)(r.*Target));
}

}  // namespace Processor
