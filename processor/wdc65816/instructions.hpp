// The 65816's instructions that have no addressing mode of the common kind: flow, status, transfers and the
// stack. They are inline so that each opcode map can absorb them.
#pragma once

#include <utility>

#include "processor/wdc65816/addressing.hpp"

namespace Processor {

inline void WDC65816::instructionBranch(bool taken) {
  if (!taken) return void(fetchLast<uint8>());
  int8 displacement = fetch();
  uint16 target = r.pc + displacement;
  idleBranch(target);
  lastCycle();
  idle();
  jump(target);
}

inline void WDC65816::instructionBranchLong() {
  uint16 displacement = fetchWord();
  lastCycle();
  idle();
  jump(r.pc + displacement);
}

inline void WDC65816::instructionJumpShort() { jump(fetchLast<uint16>()); }

inline void WDC65816::instructionJumpLong() {
  uint16 target = fetchWord();
  r.pc = fetchLast<uint8>() << 16 | target;
}

inline void WDC65816::instructionJumpIndirect() { jump(readLast<uint16>(withinBank(0, fetchWord()))); }

inline void WDC65816::instructionJumpIndexedIndirect() {
  uint16 table = fetchWord();
  idle();
  jump(readLast<uint16>(withinBank(byte(r.pc, 2), table + r.x)));
}

inline void WDC65816::instructionJumpIndirectLong() {
  uint16 pointer = fetchWord();
  uint16 target = readWord(withinBank(0, pointer));
  lastCycle();
  r.pc = read(uint16(pointer + 2)) << 16 | target;
}

// A call pushes the address of its own last byte; the return adds one.
inline void WDC65816::instructionCallShort() {
  uint16 target = fetchWord();
  instructionPush<uint16>(r.pc - 1);
  jump(target);
}

inline void WDC65816::instructionCallLong() {
  uint16 target = fetchWord();
  pushNative(byte(r.pc, 2));
  idle();
  uint8 bank = fetch();
  pushNativeLast(r.pc - 1);
  r.pc = bank << 16 | target;
}

inline void WDC65816::instructionCallIndexedIndirect() {
  uint8 low = fetch();
  pushNative(byte(r.pc, 1));
  pushNative(byte(r.pc, 0));
  uint16 table = low | fetch() << 8;
  idle();
  jump(readLast<uint16>(withinBank(byte(r.pc, 2), table + r.x)));
  confineStack();
}

inline void WDC65816::instructionReturnShort() {
  idle();
  idle();
  uint8 low = pull();
  uint16 caller = low | pull() << 8;
  lastCycle();
  idle();
  jump(caller + 1);
}

inline void WDC65816::instructionReturnLong() {
  idle();
  idle();
  uint8 low = pullNative();
  uint16 caller = low | pullNative() << 8;
  lastCycle();
  r.pc = pullNative() << 16 | uint16(caller + 1);
  confineStack();
}

inline void WDC65816::instructionReturnInterrupt() {
  idle();
  idle();
  setStatus(pull());
  setByte(r.pc, 0, pull());
  if (r.e) {
    lastCycle();
    setByte(r.pc, 1, pull());
  } else {
    setByte(r.pc, 1, pull());
    lastCycle();
    setByte(r.pc, 2, pull());
  }
}

// BRK and COP. Their signature byte is only skipped.
inline void WDC65816::instructionInterrupt(uint16 vector) {
  fetch();
  pushContext(r.p);
  r.pc = readLast<uint16>(linear(vector));
}

inline void WDC65816::setStatus(uint8 data) {
  r.p = data;
  confineWidths();
}

// Emulation mode holds both widths at 8 bits, and 8-bit index registers lose their high bytes for good.
inline void WDC65816::confineWidths() {
  if (r.e) r.p.m = r.p.x = true;
  if (r.p.x) r.x &= 0xff, r.y &= 0xff;
}

inline void WDC65816::instructionExchangeCE() {
  idleImplied();
  std::swap(r.p.c, r.e);
  confineWidths();
  confineStack();
}

// The flag changes after the interrupt poll, so SEI and CLI take effect one instruction late.
inline void WDC65816::instructionSetFlag(bool& flag) {
  idleImplied();
  flag = true;
}

inline void WDC65816::instructionClearFlag(bool& flag) {
  idleImplied();
  flag = false;
}

inline void WDC65816::instructionResetP() {
  uint8 mask = fetch();
  lastCycle();
  idle();
  r.p.assign(mask, false);
  confineWidths();
}

inline void WDC65816::instructionSetP() {
  uint8 mask = fetch();
  lastCycle();
  idle();
  r.p.assign(mask, true);
  confineWidths();
}

template <typename Word, WDC65816::Register From, WDC65816::Register To>
void WDC65816::instructionTransfer() {
  idleImplied();
  load<Word>(r.*To, r.*From);
}

inline void WDC65816::instructionTransferCS() {
  idleImplied();
  r.s = r.a;
  confineStack();
}

inline void WDC65816::instructionTransferXS() {
  idleImplied();
  r.s = r.x;
  confineStack();
}

inline void WDC65816::instructionExchangeBA() {
  idle();
  lastCycle();
  idle();
  r.a = r.a >> 8 | r.a << 8;
  setNZ<uint8>(r.a);
}

// One byte at a time: the instruction steps back onto itself until A runs out, so interrupts can come
// between.
template <typename Word>
void WDC65816::instructionBlockMove(int step) {
  uint8 targetBank = fetch();
  uint8 sourceBank = fetch();
  r.b = targetBank;
  uint8 data = read(sourceBank << 16 | r.x);
  write(targetBank << 16 | r.y, data);
  idle();
  assign<Word>(r.x, r.x + step);
  assign<Word>(r.y, r.y + step);
  lastCycle();
  idle();
  if (r.a--) jump(r.pc - 3);
}

inline void WDC65816::instructionNoOperation() { idleImplied(); }

// WDM, reserved for an extension that never came.
inline void WDC65816::instructionPrefix() { fetchLast<uint8>(); }

template <typename Word>
void WDC65816::instructionPush(Word data) {
  idle();
  if constexpr (sizeof(Word) == 2) push(byte(data, 1));
  lastCycle();
  push(byte(data, 0));
}

inline void WDC65816::pushNativeLast(uint16 data) {
  pushNative(byte(data, 1));
  lastCycle();
  pushNative(byte(data, 0));
  confineStack();
}

inline void WDC65816::instructionPushD() {
  idle();
  pushNativeLast(r.d);
}

inline void WDC65816::instructionPushEffectiveAddress() { pushNativeLast(fetchWord()); }

inline void WDC65816::instructionPushEffectiveIndirectAddress() {
  uint8 offset = fetchDirect();
  pushNativeLast(readWord(withinBank(0, r.d + offset)));
}

inline void WDC65816::instructionPushEffectiveRelativeAddress() {
  uint16 displacement = fetchWord();
  idle();
  pushNativeLast(r.pc + displacement);
}

// The whole of a pull instruction but for where the value goes.
template <typename Word>
Word WDC65816::pullLast() {
  idle();
  idle();
  if constexpr (sizeof(Word) == 1) {
    lastCycle();
    return pull();
  } else {
    uint8 low = pull();
    lastCycle();
    return low | pull() << 8;
  }
}

template <typename Word, WDC65816::Register Target>
void WDC65816::instructionPull() {
  load(r.*Target, pullLast<Word>());
}

// PLB is the 65816's own, so it reaches out of page 1 as PLD does; PLA and PLP stay in it.
inline void WDC65816::instructionPullB() {
  idle();
  idle();
  lastCycle();
  r.b = setNZ(pullNative());
  confineStack();
}

inline void WDC65816::instructionPullP() { setStatus(pullLast<uint8>()); }

inline void WDC65816::instructionPullD() {
  idle();
  idle();
  uint8 low = pullNative();
  lastCycle();
  load<uint16>(r.d, low | pullNative() << 8);
  confineStack();
}

}  // namespace Processor
