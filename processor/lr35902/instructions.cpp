/*
 * Runs one instruction per call: instruction() fetches an opcode and its switch hands the
 * registers concerned to a handler. Handlers fetch any operand bytes, use the bus and change
 * registers in the order the processor does, so the sequence of operand, read, write and idle
 * calls is part of the behaviour and not just a means to the result. Arithmetic is left to the
 * algorithms, passed in as template arguments, which set the flags and return the value to store.
 * EI, HALT and STOP leave their state in r for later steps.
 */
#include "processor/lr35902/lr35902.hpp"

namespace Processor {

// LDH reaches the I/O registers and high RAM with a one-byte address.
constexpr uint16 HighPage = 0xff00;

// The operand byte is fetched while the argument is evaluated, so the bus access comes before the
// operation and its flags.
template <LR35902::Binary Operation>
void LR35902::instructionALU_Direct_Data(uint8& target) {
  instructionALU_Direct_Direct<Operation>(target, operand());
}

// The other two-operand forms end here. Operation sets the flags and returns the new value; for CP
// that is the old one, so the store changes nothing. Since source is a copy, target and source may
// be the same register.
template <LR35902::Binary Operation>
void LR35902::instructionALU_Direct_Direct(uint8& target, uint8 source) {
  target = (this->*Operation)(target, source);
}

// The address arrives as a plain uint16, so it stays fixed whatever happens to the register pair
// it came from.
template <LR35902::Binary Operation>
void LR35902::instructionALU_Direct_Indirect(uint8& target, uint16 source) {
  instructionALU_Direct_Direct<Operation>(target, read(source));
}

// Serves INC, DEC and DAA on a register, and is the first half of the short rotates.
template <LR35902::Unary Operation>
void LR35902::instructionALU_Direct(uint8& target) {
  target = (this->*Operation)(target);
}

// Read, modify, write: the two bus accesses must stay in this order, and the flags are set between
// them.
template <LR35902::Unary Operation>
void LR35902::instructionALU_Indirect(uint16 target) {
  uint8 data = read(target);
  write(target, (this->*Operation)(data));
}

// RLCA, RRCA, RLA and RRA differ from their twins on the CB page in never reporting zero.
template <LR35902::Unary Operation>
void LR35902::instructionRotate_Direct(uint8& target) {
  instructionALU_Direct<Operation>(target);
  // This has to follow the operation, which sets Zero from its result: RLCA with A = 0x00 gives
  // 0x00 but leaves Zero clear.
  r.AF.low &= ~Zero;
}

// ADD HL,rr keeps Zero and takes its carries out of bits 11 and 15.
void LR35902::instructionADD_Direct_Direct(Pair& target, uint16 source) {
  idle();
  // The flags need the old target, so they come before the store. 0x0fff + 0x0001 gives 0x1000,
  // which sets HalfCarry but not Carry.
  setFlags(flag(Zero), false, (target & 0xfff) + (source & 0xfff) > 0xfff, target + source > 0xffff);
  target = target + source;
}

// ADD SP,e is LD HL,SP+e with SP as both source and target, plus one more idle cycle. The source
// parameter is a copy, so writing the target can't disturb it.
void LR35902::instructionADD_Direct_Relative(Pair& target) {
  instructionLD_Direct_DirectRelative(target, target);
  idle();
}

void LR35902::instructionCALL_Condition_Address(bool take) {
  // The address is fetched whether or not the call is taken; otherwise PC would stay on the
  // operand bytes and run them as opcodes.
  uint16 address = operands();
  if (!take) return;
  // PC is already past all three bytes, so a CALL at 0x0150 pushes 0x0153. The push must come
  // before PC is replaced.
  instructionPUSH_Direct(r.PC);
  r.PC = address;
}

// The second byte is a group in bits 7-6, an operation or a bit number in bits 5-3, and an operand.
void LR35902::instructionCB() {
  using Core = LR35902;
  // Listed in the order of bits 5-3, which index it directly.
  static constexpr Unary Shifts[] = {&Core::RLC, &Core::RRC, &Core::RL,   &Core::RR,
                                     &Core::SLA, &Core::SRA, &Core::SWAP, &Core::SRL};
  uint8 opcode = operand();
  uint index = bits(opcode, 3, 5);

  // Stands in for the byte at (HL), so the operations below can work through one reference for
  // registers and memory alike. It fills slot 6, where the encoding has (HL).
  uint8 memory = 0;
  uint8* targets[] = {&r.BC.high, &r.BC.low, &r.DE.high, &r.DE.low,
                      &r.HL.high, &r.HL.low, &memory,    &r.AF.high};
  uint8& target = *targets[bits(opcode, 0, 2)];
  // Comparing addresses, not values, tells the (HL) form from a register that happens to hold the
  // same byte.
  bool indirect = &target == &memory;

  if (indirect) memory = read(r.HL);
  switch (bits(opcode, 6, 7)) {
  // For example 0x37 is 00 110 111: shift 6 on operand 7, which is SWAP A.
  case 0: target = (this->*Shifts[index])(target); break;
  // BIT only tests, so it returns before the write below; BIT on (HL) reads memory but doesn't
  // write it.
  case 1: return BIT(index, target);
  case 2: setBit(target, index, false); break;  // RES
  case 3: setBit(target, index, true); break;   // SET
  }
  // The write takes place even if the operation left the byte as it was, because the bus access
  // itself is part of the instruction.
  if (indirect) write(r.HL, memory);
}

// Zero and the old Carry are read as arguments, before setFlags replaces the flags.
void LR35902::instructionCCF() { setFlags(flag(Zero), false, false, !flag(Carry)); }

void LR35902::instructionCPL() {
  r.AF.high = ~r.AF.high;
  // Zero and Carry keep their values, hence the OR in place of setFlags.
  r.AF.low |= Subtract | HalfCarry;
}

// The 16-bit DEC and INC touch no flags, unlike the 8-bit ones.
void LR35902::instructionDEC_Direct(Pair& target) {
  // Called first so that it gets the pair's value before the step.
  idleIncrement(target);
  target = target - 1;
}

void LR35902::instructionDI() { r.ime = false; }
// Leaves only a mark; interrupts come on with the next fetch, so the instruction after EI still
// runs before one can be taken. DI clears r.ime at once.
void LR35902::instructionEI() { r.ei = true; }

// HALT waits for an enabled request, and the owner supplies the idle cycles. With one already waiting it
// does not wait at all; and if interrupts are off, as they still are in the instruction after EI, the
// processor then fails to advance PC past the next opcode.
void LR35902::instructionHALT(bool enabling) {
  if (!interruptPending()) {
    r.halt = true;
    return;
  }
  // After EI the fetch of HALT has already turned r.ime on, so r.ime alone would miss that case;
  // enabling carries it here.
  r.haltBug = !r.ime || enabling;
}

void LR35902::instructionINC_Direct(Pair& target) {
  idleIncrement(target);
  target = target + 1;
}

void LR35902::instructionJP_Condition_Address(bool take) {
  uint16 address = operands();
  // A jump not taken ends after the operand fetches and so skips the idle cycle.
  if (!take) return;
  idle();
  r.PC = address;
}

// Written JP (HL) in some assemblers, but nothing is read from memory: the pair's value itself
// becomes PC.
void LR35902::instructionJP_Direct(uint16 target) { r.PC = target; }

void LR35902::instructionJR_Condition_Relative(bool take) {
  // Fetching the byte moves PC past it, and the displacement counts from there. A JR at 0x0200
  // with 0xfb goes to 0x0202 - 5 = 0x01fd.
  int8 displacement = operand();
  if (!take) return;
  idle();
  r.PC += displacement;
}

void LR35902::instructionLD_Address_Direct(uint8 source) { write(operands(), source); }
// The Pair overload stores two bytes; in the switch only LD (nn),SP uses it.
void LR35902::instructionLD_Address_Direct(Pair source) { store(operands(), source); }
void LR35902::instructionLD_Direct_Address(uint8& target) { target = read(operands()); }
void LR35902::instructionLD_Direct_Data(uint8& target) { target = operand(); }
void LR35902::instructionLD_Direct_Data(Pair& target) { target = operands(); }
void LR35902::instructionLD_Direct_Direct(uint8& target, uint8 source) { target = source; }

// Used for LD SP,HL. The copy between pairs costs an idle cycle that the 8-bit register load above
// doesn't have.
void LR35902::instructionLD_Direct_Direct(Pair& target, Pair source) {
  idle();
  target = source;
}

void LR35902::instructionLD_Direct_DirectRelative(Pair& target, uint16 source) {
  // The operand fetch precedes the idle cycle. displaced then sets the flags, so this is a load
  // that changes them.
  uint8 displacement = operand();
  idle();
  target = displaced(source, displacement);
}

void LR35902::instructionLD_Direct_Indirect(uint8& target, uint16 source) { target = read(source); }

// HL is the address as it stood before the step: with HL = 0xc000, A gets the byte at 0xc000 and
// HL becomes 0xbfff.
void LR35902::instructionLD_Direct_IndirectDecrement(uint8& target, Pair& source) {
  target = readIncrement(source);
  source = source - 1;
}

void LR35902::instructionLD_Direct_IndirectIncrement(uint8& target, Pair& source) {
  // readIncrement serves both directions; the step itself is the separate line below.
  target = readIncrement(source);
  source = source + 1;
}

// operand() runs as an argument, so the data byte is fetched before the write to (HL).
void LR35902::instructionLD_Indirect_Data(uint16 target) { write(target, operand()); }
void LR35902::instructionLD_Indirect_Direct(uint16 target, uint8 source) { write(target, source); }

// The write uses the old address, and the pair moves only afterwards.
void LR35902::instructionLD_IndirectDecrement_Direct(Pair& target, uint8 source) {
  write(target, source);
  target = target - 1;
}

void LR35902::instructionLD_IndirectIncrement_Direct(Pair& target, uint8 source) {
  write(target, source);
  target = target + 1;
}

// The low byte of HighPage is zero, so OR joins the two parts without a carry: 0x44 gives 0xff44.
void LR35902::instructionLDH_Address_Direct(uint8 source) { write(HighPage | operand(), source); }
void LR35902::instructionLDH_Direct_Address(uint8& target) { target = read(HighPage | operand()); }
// Here the low address byte comes from register C, so there is no operand to fetch.
void LR35902::instructionLDH_Direct_Indirect(uint8& target, uint8 source) {
  target = read(HighPage | source);
}
void LR35902::instructionLDH_Indirect_Direct(uint8 target, uint8 source) { write(HighPage | target, source); }

void LR35902::instructionNOP() {}

void LR35902::instructionPOP_Direct(Pair& target) {
  target = pop();
  // The stack can hold any low byte, but the flag register has only the bits in FlagBits. The mask
  // runs for each pair, though only POP AF loads AF.low from the stack.
  r.AF.low &= FlagBits;
}

void LR35902::instructionPUSH_Direct(uint16 source) {
  // The extra cycle comes before the two writes and is given SP as it was before the push. CALL
  // and RST get it as well by pushing through this method.
  idleIncrement(r.SP);
  push(source);
}

void LR35902::instructionRET() {
  r.PC = pop();
  // Loading PC costs one more cycle after the two stack reads.
  idle();
}

void LR35902::instructionRET_Condition(bool take) {
  // Testing the condition costs a cycle whether or not the return is taken, so RET cc is one cycle
  // longer than plain RET when it returns.
  idle();
  if (take) instructionRET();
}

void LR35902::instructionRETI() {
  instructionRET();
  // Sets r.ime directly and not through r.ei, so there is no delay of one instruction as with EI.
  r.ime = true;
}

// A one-byte call: PC already points to the next instruction, which is the address pushed. The
// vector is below 0x100, so the high byte of PC becomes zero.
void LR35902::instructionRST_Implied(uint8 vector) {
  instructionPUSH_Direct(r.PC);
  r.PC = vector;
}

// Like CCF it keeps Zero and clears Subtract and HalfCarry, but Carry is set whatever it was.
void LR35902::instructionSCF() { setFlags(flag(Zero), false, false, true); }

void LR35902::instructionSTOP() {
  // stop() is asked first; if it returns true, the instruction ends with r.stop and the idle cycle
  // left out.
  if (stop()) return;
  r.stop = true;
  idle();
}

// A handler is chosen by opcode, and overloads by operand type: a Pair argument selects the 16-bit
// form, a byte the 8-bit one. Conditions are worked out from the flags before the handler fetches
// its operands, which can't alter them.
void LR35902::instruction() {
  using Core = LR35902;
  // These are references into r, so a handler that takes a reference writes the real register, and
  // a byte such as H is half of HL.
  Pair &AF = r.AF, &BC = r.BC, &DE = r.DE, &HL = r.HL, &SP = r.SP;
  uint8 &A = AF.high, &B = BC.high, &C = BC.low, &D = DE.high, &E = DE.low, &H = HL.high, &L = HL.low;

  // EI takes effect with this fetch, but interrupts are still off for the instruction fetched.
  bool enabling = r.ei;
  // clang-format off
  switch (fetch()) {
  case 0x00: return instructionNOP();
  case 0x01: return instructionLD_Direct_Data(BC);
  case 0x02: return instructionLD_Indirect_Direct(BC, A);
  case 0x03: return instructionINC_Direct(BC);
  case 0x04: return instructionALU_Direct<&Core::INC>(B);
  case 0x05: return instructionALU_Direct<&Core::DEC>(B);
  case 0x06: return instructionLD_Direct_Data(B);
  // The four rotates of A in this column go through instructionRotate_Direct, which clears Zero;
  // their forms behind 0xcb don't.
  case 0x07: return instructionRotate_Direct<&Core::RLC>(A);
  case 0x08: return instructionLD_Address_Direct(SP);
  case 0x09: return instructionADD_Direct_Direct(HL, BC);
  case 0x0a: return instructionLD_Direct_Indirect(A, BC);
  case 0x0b: return instructionDEC_Direct(BC);
  case 0x0c: return instructionALU_Direct<&Core::INC>(C);
  case 0x0d: return instructionALU_Direct<&Core::DEC>(C);
  case 0x0e: return instructionLD_Direct_Data(C);
  case 0x0f: return instructionRotate_Direct<&Core::RRC>(A);
  case 0x10: return instructionSTOP();
  case 0x11: return instructionLD_Direct_Data(DE);
  case 0x12: return instructionLD_Indirect_Direct(DE, A);
  case 0x13: return instructionINC_Direct(DE);
  case 0x14: return instructionALU_Direct<&Core::INC>(D);
  case 0x15: return instructionALU_Direct<&Core::DEC>(D);
  case 0x16: return instructionLD_Direct_Data(D);
  case 0x17: return instructionRotate_Direct<&Core::RL>(A);
  case 0x18: return instructionJR_Condition_Relative(true);
  case 0x19: return instructionADD_Direct_Direct(HL, DE);
  case 0x1a: return instructionLD_Direct_Indirect(A, DE);
  case 0x1b: return instructionDEC_Direct(DE);
  case 0x1c: return instructionALU_Direct<&Core::INC>(E);
  case 0x1d: return instructionALU_Direct<&Core::DEC>(E);
  case 0x1e: return instructionLD_Direct_Data(E);
  case 0x1f: return instructionRotate_Direct<&Core::RR>(A);
  case 0x20: return instructionJR_Condition_Relative(!flag(Zero));
  case 0x21: return instructionLD_Direct_Data(HL);
  case 0x22: return instructionLD_IndirectIncrement_Direct(HL, A);
  case 0x23: return instructionINC_Direct(HL);
  case 0x24: return instructionALU_Direct<&Core::INC>(H);
  case 0x25: return instructionALU_Direct<&Core::DEC>(H);
  case 0x26: return instructionLD_Direct_Data(H);
  case 0x27: return instructionALU_Direct<&Core::DAA>(A);
  case 0x28: return instructionJR_Condition_Relative(flag(Zero));
  // The source is passed by value, so adding HL to itself doubles the old value: 0x4000 becomes
  // 0x8000.
  case 0x29: return instructionADD_Direct_Direct(HL, HL);
  case 0x2a: return instructionLD_Direct_IndirectIncrement(A, HL);
  case 0x2b: return instructionDEC_Direct(HL);
  case 0x2c: return instructionALU_Direct<&Core::INC>(L);
  case 0x2d: return instructionALU_Direct<&Core::DEC>(L);
  case 0x2e: return instructionLD_Direct_Data(L);
  case 0x2f: return instructionCPL();
  case 0x30: return instructionJR_Condition_Relative(!flag(Carry));
  case 0x31: return instructionLD_Direct_Data(SP);
  case 0x32: return instructionLD_IndirectDecrement_Direct(HL, A);
  case 0x33: return instructionINC_Direct(SP);
  case 0x34: return instructionALU_Indirect<&Core::INC>(HL);
  case 0x35: return instructionALU_Indirect<&Core::DEC>(HL);
  case 0x36: return instructionLD_Indirect_Data(HL);
  case 0x37: return instructionSCF();
  case 0x38: return instructionJR_Condition_Relative(flag(Carry));
  case 0x39: return instructionADD_Direct_Direct(HL, SP);
  case 0x3a: return instructionLD_Direct_IndirectDecrement(A, HL);
  case 0x3b: return instructionDEC_Direct(SP);
  case 0x3c: return instructionALU_Direct<&Core::INC>(A);
  case 0x3d: return instructionALU_Direct<&Core::DEC>(A);
  case 0x3e: return instructionLD_Direct_Data(A);
  case 0x3f: return instructionCCF();
  // From here to 0x7f bits 5-3 choose the target and bits 2-0 the source, in the order B, C, D, E,
  // H, L, (HL), A. 0x56 is 01 010 110, so D is loaded from (HL).
  case 0x40: return instructionLD_Direct_Direct(B, B);
  case 0x41: return instructionLD_Direct_Direct(B, C);
  case 0x42: return instructionLD_Direct_Direct(B, D);
  case 0x43: return instructionLD_Direct_Direct(B, E);
  case 0x44: return instructionLD_Direct_Direct(B, H);
  case 0x45: return instructionLD_Direct_Direct(B, L);
  case 0x46: return instructionLD_Direct_Indirect(B, HL);
  case 0x47: return instructionLD_Direct_Direct(B, A);
  case 0x48: return instructionLD_Direct_Direct(C, B);
  case 0x49: return instructionLD_Direct_Direct(C, C);
  case 0x4a: return instructionLD_Direct_Direct(C, D);
  case 0x4b: return instructionLD_Direct_Direct(C, E);
  case 0x4c: return instructionLD_Direct_Direct(C, H);
  case 0x4d: return instructionLD_Direct_Direct(C, L);
  case 0x4e: return instructionLD_Direct_Indirect(C, HL);
  case 0x4f: return instructionLD_Direct_Direct(C, A);
  case 0x50: return instructionLD_Direct_Direct(D, B);
  case 0x51: return instructionLD_Direct_Direct(D, C);
  case 0x52: return instructionLD_Direct_Direct(D, D);
  case 0x53: return instructionLD_Direct_Direct(D, E);
  case 0x54: return instructionLD_Direct_Direct(D, H);
  case 0x55: return instructionLD_Direct_Direct(D, L);
  case 0x56: return instructionLD_Direct_Indirect(D, HL);
  case 0x57: return instructionLD_Direct_Direct(D, A);
  case 0x58: return instructionLD_Direct_Direct(E, B);
  case 0x59: return instructionLD_Direct_Direct(E, C);
  case 0x5a: return instructionLD_Direct_Direct(E, D);
  case 0x5b: return instructionLD_Direct_Direct(E, E);
  case 0x5c: return instructionLD_Direct_Direct(E, H);
  case 0x5d: return instructionLD_Direct_Direct(E, L);
  case 0x5e: return instructionLD_Direct_Indirect(E, HL);
  case 0x5f: return instructionLD_Direct_Direct(E, A);
  case 0x60: return instructionLD_Direct_Direct(H, B);
  case 0x61: return instructionLD_Direct_Direct(H, C);
  case 0x62: return instructionLD_Direct_Direct(H, D);
  case 0x63: return instructionLD_Direct_Direct(H, E);
  case 0x64: return instructionLD_Direct_Direct(H, H);
  case 0x65: return instructionLD_Direct_Direct(H, L);
  // The address is copied into the handler's uint16 parameter, so overwriting H can't change where
  // the byte is read from.
  case 0x66: return instructionLD_Direct_Indirect(H, HL);
  case 0x67: return instructionLD_Direct_Direct(H, A);
  case 0x68: return instructionLD_Direct_Direct(L, B);
  case 0x69: return instructionLD_Direct_Direct(L, C);
  case 0x6a: return instructionLD_Direct_Direct(L, D);
  case 0x6b: return instructionLD_Direct_Direct(L, E);
  case 0x6c: return instructionLD_Direct_Direct(L, H);
  case 0x6d: return instructionLD_Direct_Direct(L, L);
  case 0x6e: return instructionLD_Direct_Indirect(L, HL);
  case 0x6f: return instructionLD_Direct_Direct(L, A);
  case 0x70: return instructionLD_Indirect_Direct(HL, B);
  case 0x71: return instructionLD_Indirect_Direct(HL, C);
  case 0x72: return instructionLD_Indirect_Direct(HL, D);
  case 0x73: return instructionLD_Indirect_Direct(HL, E);
  case 0x74: return instructionLD_Indirect_Direct(HL, H);
  case 0x75: return instructionLD_Indirect_Direct(HL, L);
  // HALT takes the place that the pattern would give to a load from (HL) to (HL).
  case 0x76: return instructionHALT(enabling);
  case 0x77: return instructionLD_Indirect_Direct(HL, A);
  case 0x78: return instructionLD_Direct_Direct(A, B);
  case 0x79: return instructionLD_Direct_Direct(A, C);
  case 0x7a: return instructionLD_Direct_Direct(A, D);
  case 0x7b: return instructionLD_Direct_Direct(A, E);
  case 0x7c: return instructionLD_Direct_Direct(A, H);
  case 0x7d: return instructionLD_Direct_Direct(A, L);
  case 0x7e: return instructionLD_Direct_Indirect(A, HL);
  case 0x7f: return instructionLD_Direct_Direct(A, A);
  // From here to 0xbf bits 5-3 choose the operation and bits 2-0 the source, with A as the target.
  // 0xae is 10 101 110, which is XOR with (HL).
  case 0x80: return instructionALU_Direct_Direct<&Core::ADD>(A, B);
  case 0x81: return instructionALU_Direct_Direct<&Core::ADD>(A, C);
  case 0x82: return instructionALU_Direct_Direct<&Core::ADD>(A, D);
  case 0x83: return instructionALU_Direct_Direct<&Core::ADD>(A, E);
  case 0x84: return instructionALU_Direct_Direct<&Core::ADD>(A, H);
  case 0x85: return instructionALU_Direct_Direct<&Core::ADD>(A, L);
  case 0x86: return instructionALU_Direct_Indirect<&Core::ADD>(A, HL);
  case 0x87: return instructionALU_Direct_Direct<&Core::ADD>(A, A);
  case 0x88: return instructionALU_Direct_Direct<&Core::ADC>(A, B);
  case 0x89: return instructionALU_Direct_Direct<&Core::ADC>(A, C);
  case 0x8a: return instructionALU_Direct_Direct<&Core::ADC>(A, D);
  case 0x8b: return instructionALU_Direct_Direct<&Core::ADC>(A, E);
  case 0x8c: return instructionALU_Direct_Direct<&Core::ADC>(A, H);
  case 0x8d: return instructionALU_Direct_Direct<&Core::ADC>(A, L);
  case 0x8e: return instructionALU_Direct_Indirect<&Core::ADC>(A, HL);
  case 0x8f: return instructionALU_Direct_Direct<&Core::ADC>(A, A);
  case 0x90: return instructionALU_Direct_Direct<&Core::SUB>(A, B);
  case 0x91: return instructionALU_Direct_Direct<&Core::SUB>(A, C);
  case 0x92: return instructionALU_Direct_Direct<&Core::SUB>(A, D);
  case 0x93: return instructionALU_Direct_Direct<&Core::SUB>(A, E);
  case 0x94: return instructionALU_Direct_Direct<&Core::SUB>(A, H);
  case 0x95: return instructionALU_Direct_Direct<&Core::SUB>(A, L);
  case 0x96: return instructionALU_Direct_Indirect<&Core::SUB>(A, HL);
  case 0x97: return instructionALU_Direct_Direct<&Core::SUB>(A, A);
  case 0x98: return instructionALU_Direct_Direct<&Core::SBC>(A, B);
  case 0x99: return instructionALU_Direct_Direct<&Core::SBC>(A, C);
  case 0x9a: return instructionALU_Direct_Direct<&Core::SBC>(A, D);
  case 0x9b: return instructionALU_Direct_Direct<&Core::SBC>(A, E);
  case 0x9c: return instructionALU_Direct_Direct<&Core::SBC>(A, H);
  case 0x9d: return instructionALU_Direct_Direct<&Core::SBC>(A, L);
  case 0x9e: return instructionALU_Direct_Indirect<&Core::SBC>(A, HL);
  // SBC A,A spreads Carry over the whole byte: A becomes 0xff if Carry was set and 0x00 if not,
  // and Carry keeps its value.
  case 0x9f: return instructionALU_Direct_Direct<&Core::SBC>(A, A);
  case 0xa0: return instructionALU_Direct_Direct<&Core::AND>(A, B);
  case 0xa1: return instructionALU_Direct_Direct<&Core::AND>(A, C);
  case 0xa2: return instructionALU_Direct_Direct<&Core::AND>(A, D);
  case 0xa3: return instructionALU_Direct_Direct<&Core::AND>(A, E);
  case 0xa4: return instructionALU_Direct_Direct<&Core::AND>(A, H);
  case 0xa5: return instructionALU_Direct_Direct<&Core::AND>(A, L);
  case 0xa6: return instructionALU_Direct_Indirect<&Core::AND>(A, HL);
  // AND A,A leaves A as it was, but sets Zero from it and clears Carry.
  case 0xa7: return instructionALU_Direct_Direct<&Core::AND>(A, A);
  case 0xa8: return instructionALU_Direct_Direct<&Core::XOR>(A, B);
  case 0xa9: return instructionALU_Direct_Direct<&Core::XOR>(A, C);
  case 0xaa: return instructionALU_Direct_Direct<&Core::XOR>(A, D);
  case 0xab: return instructionALU_Direct_Direct<&Core::XOR>(A, E);
  case 0xac: return instructionALU_Direct_Direct<&Core::XOR>(A, H);
  case 0xad: return instructionALU_Direct_Direct<&Core::XOR>(A, L);
  case 0xae: return instructionALU_Direct_Indirect<&Core::XOR>(A, HL);
  case 0xaf: return instructionALU_Direct_Direct<&Core::XOR>(A, A);
  case 0xb0: return instructionALU_Direct_Direct<&Core::OR>(A, B);
  case 0xb1: return instructionALU_Direct_Direct<&Core::OR>(A, C);
  case 0xb2: return instructionALU_Direct_Direct<&Core::OR>(A, D);
  case 0xb3: return instructionALU_Direct_Direct<&Core::OR>(A, E);
  case 0xb4: return instructionALU_Direct_Direct<&Core::OR>(A, H);
  case 0xb5: return instructionALU_Direct_Direct<&Core::OR>(A, L);
  case 0xb6: return instructionALU_Direct_Indirect<&Core::OR>(A, HL);
  case 0xb7: return instructionALU_Direct_Direct<&Core::OR>(A, A);
  case 0xb8: return instructionALU_Direct_Direct<&Core::CP>(A, B);
  case 0xb9: return instructionALU_Direct_Direct<&Core::CP>(A, C);
  case 0xba: return instructionALU_Direct_Direct<&Core::CP>(A, D);
  case 0xbb: return instructionALU_Direct_Direct<&Core::CP>(A, E);
  case 0xbc: return instructionALU_Direct_Direct<&Core::CP>(A, H);
  case 0xbd: return instructionALU_Direct_Direct<&Core::CP>(A, L);
  case 0xbe: return instructionALU_Direct_Indirect<&Core::CP>(A, HL);
  case 0xbf: return instructionALU_Direct_Direct<&Core::CP>(A, A);
  // In the conditional returns, jumps and calls that follow, bits 4-3 of the opcode give the
  // condition: NZ, Z, NC, C.
  case 0xc0: return instructionRET_Condition(!flag(Zero));
  case 0xc1: return instructionPOP_Direct(BC);
  case 0xc2: return instructionJP_Condition_Address(!flag(Zero));
  case 0xc3: return instructionJP_Condition_Address(true);
  case 0xc4: return instructionCALL_Condition_Address(!flag(Zero));
  case 0xc5: return instructionPUSH_Direct(BC);
  case 0xc6: return instructionALU_Direct_Data<&Core::ADD>(A);
  // The vector is the opcode masked with 0x38: 0xdf gives 0x18.
  case 0xc7: return instructionRST_Implied(0x00);
  case 0xc8: return instructionRET_Condition(flag(Zero));
  case 0xc9: return instructionRET();
  case 0xca: return instructionJP_Condition_Address(flag(Zero));
  // The prefix leads to a second opcode byte, which instructionCB fetches and decodes within this
  // same call.
  case 0xcb: return instructionCB();
  case 0xcc: return instructionCALL_Condition_Address(flag(Zero));
  case 0xcd: return instructionCALL_Condition_Address(true);
  case 0xce: return instructionALU_Direct_Data<&Core::ADC>(A);
  case 0xcf: return instructionRST_Implied(0x08);
  case 0xd0: return instructionRET_Condition(!flag(Carry));
  case 0xd1: return instructionPOP_Direct(DE);
  case 0xd2: return instructionJP_Condition_Address(!flag(Carry));
  // Opcodes marked undefined consume just their own byte, and the next one is then fetched as an
  // opcode.
  case 0xd3: return instructionNOP();  // undefined
  case 0xd4: return instructionCALL_Condition_Address(!flag(Carry));
  case 0xd5: return instructionPUSH_Direct(DE);
  case 0xd6: return instructionALU_Direct_Data<&Core::SUB>(A);
  case 0xd7: return instructionRST_Implied(0x10);
  case 0xd8: return instructionRET_Condition(flag(Carry));
  case 0xd9: return instructionRETI();
  case 0xda: return instructionJP_Condition_Address(flag(Carry));
  case 0xdb: return instructionNOP();  // undefined
  case 0xdc: return instructionCALL_Condition_Address(flag(Carry));
  case 0xdd: return instructionNOP();  // undefined
  case 0xde: return instructionALU_Direct_Data<&Core::SBC>(A);
  case 0xdf: return instructionRST_Implied(0x18);
  case 0xe0: return instructionLDH_Address_Direct(A);
  case 0xe1: return instructionPOP_Direct(HL);
  case 0xe2: return instructionLDH_Indirect_Direct(C, A);
  case 0xe3: return instructionNOP();  // undefined
  case 0xe4: return instructionNOP();  // undefined
  case 0xe5: return instructionPUSH_Direct(HL);
  case 0xe6: return instructionALU_Direct_Data<&Core::AND>(A);
  case 0xe7: return instructionRST_Implied(0x20);
  // SP is both the base and the target here, while 0xf8 puts the same sum in HL and leaves SP
  // alone.
  case 0xe8: return instructionADD_Direct_Relative(SP);
  case 0xe9: return instructionJP_Direct(HL);
  case 0xea: return instructionLD_Address_Direct(A);
  case 0xeb: return instructionNOP();  // undefined
  case 0xec: return instructionNOP();  // undefined
  case 0xed: return instructionNOP();  // undefined
  case 0xee: return instructionALU_Direct_Data<&Core::XOR>(A);
  case 0xef: return instructionRST_Implied(0x28);
  case 0xf0: return instructionLDH_Direct_Address(A);
  // The one POP that replaces the flags, so conditions tested afterwards depend on the byte from
  // the stack.
  case 0xf1: return instructionPOP_Direct(AF);
  case 0xf2: return instructionLDH_Direct_Indirect(A, C);
  case 0xf3: return instructionDI();
  case 0xf4: return instructionNOP();  // undefined
  case 0xf5: return instructionPUSH_Direct(AF);
  case 0xf6: return instructionALU_Direct_Data<&Core::OR>(A);
  case 0xf7: return instructionRST_Implied(0x30);
  case 0xf8: return instructionLD_Direct_DirectRelative(HL, SP);
  case 0xf9: return instructionLD_Direct_Direct(SP, HL);
  case 0xfa: return instructionLD_Direct_Address(A);
  case 0xfb: return instructionEI();
  case 0xfc: return instructionNOP();  // undefined
  case 0xfd: return instructionNOP();  // undefined
  case 0xfe: return instructionALU_Direct_Data<&Core::CP>(A);
  case 0xff: return instructionRST_Implied(0x38);
  }
  // clang-format on
}

}  // namespace Processor
