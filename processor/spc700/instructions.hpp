// The SPC700's instructions: for each addressing mode and kind of access, the bus cycles that follow the
// opcode fetch, in order.
#pragma once

#include "processor/spc700/algorithms.hpp"
#include "processor/spc700/memory.hpp"
#include "processor/spc700/spc700.hpp"

namespace Processor {

// Reads into a register.

template <SPC700::Binary Op, SPC700::Register Target>
void SPC700::instructionImmediateRead() {
  uint8 data = fetch();
  // The operation gets the register's old value along with the data. A comparison returns that old
  // value, so the assignment leaves the register alone and only the flags change; a load ignores
  // it.
  r.*Target = (this->*Op)(r.*Target, data);
}

template <SPC700::Binary Op, SPC700::Register Target>
void SPC700::instructionDirectRead() {
  uint8 offset = fetch();
  uint8 data = load(offset);
  r.*Target = (this->*Op)(r.*Target, data);
}

template <SPC700::Binary Op, SPC700::Register Target, SPC700::Register Index>
void SPC700::instructionDirectIndexedRead() {
  uint8 offset = fetch();
  idleAtPC();
  uint8 data = load(offset + r.*Index);
  r.*Target = (this->*Op)(r.*Target, data);
}

template <SPC700::Binary Op, SPC700::Register Target>
void SPC700::instructionAbsoluteRead() {
  uint16 address = fetchWord();
  uint8 data = read(address);
  r.*Target = (this->*Op)(r.*Target, data);
}

template <SPC700::Binary Op, SPC700::Register Index>
void SPC700::instructionAbsoluteIndexedRead() {
  uint16 address = fetchWord();
  idleAtPC();
  uint8 data = read(address + r.*Index);
  r.a = (this->*Op)(r.a, data);
}

template <SPC700::Binary Op>
void SPC700::instructionIndirectXRead() {
  dummyRead();
  uint8 data = load(r.x);
  r.a = (this->*Op)(r.a, data);
}

template <SPC700::Binary Op>
void SPC700::instructionIndexedIndirectRead() {
  uint8 offset = fetch();
  idleAtPC();
  // X selects the pointer, not the data: offset 0x10 with X at 4 takes the address from 0x14 and
  // 0x15.
  uint16 address = loadWord(offset + r.x);
  uint8 data = read(address);
  r.a = (this->*Op)(r.a, data);
}

// As in [dp+X], the idle cycle comes before the pointer, although Y is only added after it.
template <SPC700::Binary Op>
void SPC700::instructionIndirectIndexedRead() {
  uint8 offset = fetch();
  idleAtPC();
  uint16 address = loadWord(offset);
  uint8 data = read(address + r.y);
  r.a = (this->*Op)(r.a, data);
}

inline void SPC700::instructionIndirectXIncrementRead() {
  dummyRead();
  // The load uses X before the increment, and the flags below follow the data, not X.
  uint8 data = load(r.x++);
  idleAtPC();
  r.a = setNZ(data);
}

// Writes of a register. All but the last read their target first, which clears a timer's counter.

template <SPC700::Register Source>
void SPC700::instructionDirectWrite() {
  uint8 offset = fetch();
  load(offset);
  store(offset, r.*Source);
}

template <SPC700::Register Source, SPC700::Register Index>
void SPC700::instructionDirectIndexedWrite() {
  // Storing the sum in eight bits keeps it within the page: 0xf8 plus an index of 0x10 gives 0x08.
  uint8 offset = fetch() + r.*Index;
  idleAtPC();
  load(offset);
  store(offset, r.*Source);
}

template <SPC700::Register Source>
void SPC700::instructionAbsoluteWrite() {
  uint16 address = fetchWord();
  read(address);
  write(address, r.*Source);
}

template <SPC700::Register Index>
void SPC700::instructionAbsoluteIndexedWrite() {
  uint16 address = fetchWord() + r.*Index;
  idleAtPC();
  read(address);
  write(address, r.a);
}

inline void SPC700::instructionIndirectXWrite() {
  dummyRead();
  load(r.x);
  store(r.x, r.a);
}

inline void SPC700::instructionIndexedIndirectWrite() {
  uint8 offset = fetch();
  idleAtPC();
  uint16 address = loadWord(offset + r.x);
  read(address);
  write(address, r.a);
}

inline void SPC700::instructionIndirectIndexedWrite() {
  uint8 offset = fetch();
  idleAtPC();
  uint16 address = loadWord(offset) + r.y;
  read(address);
  write(address, r.a);
}

inline void SPC700::instructionIndirectXIncrementWrite() {
  dummyRead();
  idleAtPC();
  // The idle cycle above stands where the other writes read their target, so this store is the
  // only access to it.
  store(r.x++, r.a);
}

// Read, modify, write.

template <SPC700::Unary Op, SPC700::Register Target>
void SPC700::instructionImpliedModify() {
  dummyRead();
  r.*Target = (this->*Op)(r.*Target);
}

template <SPC700::Unary Op>
void SPC700::instructionDirectModify() {
  uint8 offset = fetch();
  uint8 data = load(offset);
  store(offset, (this->*Op)(data));
}

template <SPC700::Unary Op>
void SPC700::instructionDirectIndexedModify() {
  uint8 offset = fetch() + r.x;
  idleAtPC();
  uint8 data = load(offset);
  store(offset, (this->*Op)(data));
}

template <SPC700::Unary Op>
void SPC700::instructionAbsoluteModify() {
  uint16 address = fetchWord();
  uint8 data = read(address);
  write(address, (this->*Op)(data));
}

// Memory to memory. The source's operand byte comes first; a comparison writes nothing back, and its last
// cycle, in which the others write, is an idle one.

template <SPC700::Binary Op>
void SPC700::instructionDirectDirectModify() {
  uint8 source = fetch();
  uint8 operand = load(source);
  uint8 target = fetch();
  uint8 data = load(target);
  // The target's value must be the first argument, because subtraction is not symmetric: with
  // carry set, target 0x30 and source 0x10 store 0x20.
  store(target, (this->*Op)(data, operand));
}

inline void SPC700::instructionDirectDirectCompare() {
  uint8 source = fetch();
  uint8 operand = load(source);
  uint8 target = fetch();
  algorithmCMP(load(target), operand);
  idleAtPC();
}

// Unlike the immediate form below, this one does not read the target before writing it.
inline void SPC700::instructionDirectDirectWrite() {
  uint8 source = fetch();
  uint8 data = load(source);
  uint8 target = fetch();
  store(target, data);
}

template <SPC700::Binary Op>
void SPC700::instructionDirectImmediateModify() {
  uint8 operand = fetch();
  uint8 target = fetch();
  uint8 data = load(target);
  store(target, (this->*Op)(data, operand));
}

inline void SPC700::instructionDirectImmediateCompare() {
  uint8 operand = fetch();
  uint8 target = fetch();
  algorithmCMP(load(target), operand);
  idleAtPC();
}

inline void SPC700::instructionDirectImmediateWrite() {
  uint8 data = fetch();
  uint8 target = fetch();
  load(target);
  store(target, data);
}

template <SPC700::Binary Op>
void SPC700::instructionIndirectXWriteIndirectY() {
  dummyRead();
  uint8 operand = load(r.y);
  uint8 data = load(r.x);
  store(r.x, (this->*Op)(data, operand));
}

inline void SPC700::instructionIndirectXCompareIndirectY() {
  dummyRead();
  uint8 operand = load(r.y);
  algorithmCMP(load(r.x), operand);
  idleAtPC();
}

// Words in the direct page.

template <SPC700::Word Op>
void SPC700::instructionDirectReadWord() {
  uint8 offset = fetch();
  uint8 low = load(offset);
  idleAtPC();
  uint8 high = load(offset + 1);
  r.setYA((this->*Op)(r.ya(), high << 8 | low));
}

inline void SPC700::instructionDirectCompareWord() {
  uint8 offset = fetch();
  uint16 operand = loadWord(offset);
  // The result is dropped, so YA keeps its value and only the flags change.
  algorithmCPW(r.ya(), operand);
}

inline void SPC700::instructionDirectWriteWord() {
  uint8 offset = fetch();
  // Only the low byte's address is read before the writes; the high byte is written without a
  // read.
  load(offset);
  store(offset, r.a);
  store(offset + 1, r.y);
}

template <int Step>
void SPC700::instructionDirectModifyWord() {
  uint8 offset = fetch();
  // The low byte is back in memory before the high byte is read; its carry or borrow waits in `word`.
  uint16 word = load(offset) + Step;
  // Incrementing 0x12ff makes `word` 0x0100 here and stores 0x00; adding 0x1200 then gives 0x1300,
  // and 0x13 is stored. Decrementing 0x1200 goes through 0xffff to 0x11ff.
  store(offset, byte(word, 0));
  word += load(offset + 1) << 8;
  store(offset + 1, byte(word, 1));
  // Zero is judged on the whole word, so 0x0100 does not set it although its low byte is 0.
  setNZWord(word);
}

// Single bits.

template <uint Bit, bool Level>
void SPC700::instructionAbsoluteBitSet() {
  uint8 offset = fetch();
  uint8 data = load(offset);
  setBit(data, Bit, Level);
  store(offset, data);
}

// The operand word holds a bit number above a 13-bit address.
template <SPC700::BitMode Mode>
void SPC700::instructionAbsoluteBitModify() {
  using enum BitMode;
  uint16 operand = fetchWord();
  uint16 address = bits(operand, 0, 12);
  uint index = bits(operand, 13, 15);
  uint8 data = read(address);
  bool level = bit(data, index);
  // The extra cycle falls between the read and any write, so it must stay ahead of the switch.
  // And, AndNot and Load finish without it, and Not goes straight to its write.
  if (Mode == Or || Mode == OrNot || Mode == Eor || Mode == Store) idleAtPC();

  switch (Mode) {
  case Or: r.p.c |= level; break;
  case OrNot: r.p.c |= !level; break;
  case And: r.p.c &= level; break;
  case AndNot: r.p.c &= !level; break;
  case Eor: r.p.c ^= level; break;
  case Load: r.p.c = level; break;
  case Store:
  case Not:
    // Both cases rewrite the whole byte with one bit changed, and neither alters the carry.
    setBit(data, index, Mode == Store ? r.p.c : !level);
    write(address, data);
    break;
  }
}

template <bool Set>
void SPC700::instructionTestSetBitsAbsolute() {
  uint16 address = fetchWord();
  uint8 data = read(address);
  // The flags compare A with the old byte, as CMP would but without touching carry. They do not
  // describe the byte written: A 0x0f and data 0x3c store 0x3f when setting, 0x30 when clearing.
  setNZ(r.a - data);
  read(address);
  write(address, Set ? data | r.a : data & ~r.a);
}

// Branches. Each ends as the plain one does.

inline void SPC700::instructionBranch(bool taken) {
  // The displacement is fetched even when the branch is not taken, so PC is past the instruction
  // either way. A taken branch counts from there, and 0xfe, or -2, returns to a two-byte branch
  // itself.
  int8 displacement = fetch();
  if (!taken) return;
  idleAtPC(2);
  r.pc += displacement;
}

template <uint Bit, bool Level>
void SPC700::instructionBranchBit() {
  uint8 offset = fetch();
  uint8 data = load(offset);
  idleAtPC();
  instructionBranch(bit(data, Bit) == Level);
}

inline void SPC700::instructionBranchNotDirect() {
  uint8 offset = fetch();
  uint8 data = load(offset);
  idleAtPC();
  instructionBranch(r.a != data);
}

inline void SPC700::instructionBranchNotDirectIndexed() {
  uint8 offset = fetch();
  idleAtPC();
  uint8 data = load(offset + r.x);
  idleAtPC();
  instructionBranch(r.a != data);
}

inline void SPC700::instructionBranchNotDirectDecrement() {
  uint8 offset = fetch();
  // A count of 0 wraps to 0xff and branches, so a loop entered with 0 makes 256 passes. No flags
  // change.
  uint8 data = load(offset) - 1;
  store(offset, data);
  instructionBranch(data != 0);
}

inline void SPC700::instructionBranchNotYDecrement() {
  dummyRead();
  idleAtPC();
  instructionBranch(--r.y != 0);
}

// Jumps, calls and returns.

inline void SPC700::instructionJumpAbsolute() { r.pc = fetchWord(); }

inline void SPC700::instructionJumpIndirectX() {
  uint16 address = fetchWord();
  idleAtPC();
  r.pc = readWord(address + r.x);
}

inline void SPC700::instructionCallAbsolute() {
  uint16 address = fetchWord();
  idleAtStack();
  // The operands have been fetched, so the PC pushed is that of the next instruction. Loading the
  // target first would lose this return address.
  pushPC();
  idleAtStack();
  idleAtStack();
  r.pc = address;
}

inline void SPC700::instructionCallPage() {
  uint8 offset = fetch();
  idleAtStack();
  pushPC();
  idleAtStack();
  r.pc = 0xff00 | offset;
}

// The table runs downwards from the vector of BRK, which is its entry 0.
inline void SPC700::instructionCallTable(uint entry) {
  dummyRead();
  idleAtStack();
  pushPC();
  idleAtStack();
  // Entry 0 reads its target from 0xffde and entry 15 from 0xffde - 30 = 0xffc0.
  r.pc = readWord(BreakVector - 2 * entry);
}

inline void SPC700::instructionBreak() {
  dummyRead();
  pushPC();
  push(r.p);
  idleAtStack();
  r.pc = readWord(BreakVector);
  r.p.i = false;
  r.p.b = true;
}

inline void SPC700::instructionReturnSubroutine() {
  dummyRead();
  idleAtStack();
  pullPC();
}

inline void SPC700::instructionReturnInterrupt() {
  // This pulls P with its dummy and idle cycles; PC follows, in the reverse of the order in which
  // instructionBreak pushes them.
  instructionPullP();
  pullPC();
}

// The stack, transfers and flags.

inline void SPC700::instructionPush(uint8 data) {
  dummyRead();
  push(data);
  idleAtStack();
}

template <SPC700::Register Target>
void SPC700::instructionPull() {
  dummyRead();
  idleAtStack();
  r.*Target = pull();
}

inline void SPC700::instructionPullP() {
  dummyRead();
  idleAtStack();
  r.p = pull();
}

template <SPC700::Register From, SPC700::Register To>
void SPC700::instructionTransfer() {
  dummyRead();
  r.*To = r.*From;
  // A transfer to the stack pointer leaves N and Z alone.
  if (To != &Registers::s) setNZ(r.*To);
}

template <SPC700::Flag Target, bool Level>
void SPC700::instructionFlagSet() {
  dummyRead();
  if (Target == &Flags::i) idleAtPC();
  r.p.*Target = Level;
}

inline void SPC700::instructionComplementCarry() {
  dummyRead();
  idleAtPC();
  r.p.c = !r.p.c;
}

inline void SPC700::instructionOverflowClear() {
  dummyRead();
  r.p.v = false;
  r.p.h = false;
}

inline void SPC700::instructionNoOperation() { dummyRead(); }

// Arithmetic on the accumulator.

inline void SPC700::instructionMultiply() {
  dummyRead();
  idleAtPC(7);
  r.setYA(r.y * r.a);
  // Only the high byte decides the flags: 0x10 times 0x0f is 0x00f0, which sets Z although the
  // product is not zero.
  setNZ(r.y);
}

inline void SPC700::instructionDivide() {
  dummyRead();
  idleAtPC(10);
  uint dividend = r.ya();
  uint divisor = r.x;
  // H and V compare the original Y with X, so both must be set before Y receives the remainder.
  r.p.h = bits(r.y, 0, 3) >= bits(r.x, 0, 3);
  r.p.v = r.y >= divisor;

  // The divider makes nine quotient bits, the ninth being V. A quotient that needs more, as with a divisor
  // of zero, overruns its shift register and leaves these values.
  if (r.y < 2 * divisor) {
    // YA 0x0164 by 7, or 356 / 7, leaves 50 in A and 6 in Y. YA 0x0700 by 7 gives 256, so A holds
    // 0 and V the ninth bit.
    r.a = dividend / divisor;
    r.y = dividend % divisor;
  } else {
    // Y is at least twice the divisor here, so the difference cannot go below zero, and 256 minus
    // an 8-bit divisor is never zero. With X at 0, YA 0x1234 leaves 0xed in A and 0x34 in Y.
    uint excess = dividend - 512 * divisor;
    r.a = 255 - excess / (256 - divisor);
    r.y = divisor + excess % (256 - divisor);
  }
  setNZ(r.a);
}

inline void SPC700::instructionExchangeNibble() {
  dummyRead();
  idleAtPC(3);
  r.a = setNZ(r.a << 4 | r.a >> 4);
}

inline void SPC700::instructionDecimalAdjustAdd() {
  dummyRead();
  idleAtPC();
  // The high digit is corrected first, while A still holds the raw sum. For 0x19 + 0x28 = 0x41
  // only H is set, so adding 6 gives 0x47; 0x9a takes both steps and becomes 0x00 with carry.
  if (r.p.c || r.a > 0x99) {
    r.a += 0x60;
    r.p.c = true;
  }
  if (r.p.h || bits(r.a, 0, 3) > 9) r.a += 0x06;
  setNZ(r.a);
}

inline void SPC700::instructionDecimalAdjustSub() {
  dummyRead();
  idleAtPC();
  // After a subtraction, a clear C or H means a borrow, so the tests are inverted. 0x42 - 0x15
  // leaves 0x2d with C set and H clear, and taking off 6 gives 0x27.
  if (!r.p.c || r.a > 0x99) {
    r.a -= 0x60;
    r.p.c = false;
  }
  if (!r.p.h || bits(r.a, 0, 3) > 9) r.a -= 0x06;
  setNZ(r.a);
}

}  // namespace Processor
