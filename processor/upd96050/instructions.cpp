#include <bit>
#include <tuple>
#include <utility>

#include "processor/upd96050/upd96050.hpp"

namespace Processor {

namespace {

// The ALU at work on one accumulator and its flags.
struct Accumulator {
  // The carry that enters is the other accumulator's, so that the two can hold one 32-bit number.
  void operate(NecOpcode::Alu operation, uint16 p, bool carry) {
    using enum NecOpcode::Alu;
    switch (operation) {
    case NOP: return;
    case OR: return logic(q | p);
    case AND: return logic(q & p);
    case XOR: return logic(q ^ p);
    case SUB: return subtract(p, false);
    case ADD: return add(p, false);
    case SBB: return subtract(p, carry);
    case ADC: return add(p, carry);
    case DEC: return subtract(1, false);
    case INC: return add(1, false);
    case CMP: return logic(~q);
    case SHR1: return logic(int16(q) >> 1, bit(q, 0));
    case SHL1: return logic(q << 1 | carry, bit(q, 15));
    case SHL2: return logic(q << 2 | 0x3);
    case SHL4: return logic(q << 4 | 0xf);
    case XCHG: return logic(std::rotl(q, 8));
    }
  }

  void logic(uint16 r, bool carry = false) {
    store(r, carry);
    flag.ov0 = flag.ov1 = false;
  }

  void add(uint16 p, bool carry) {
    uint16 r = q + p + carry;
    arithmetic(r, r < q, bit(~(q ^ p) & (q ^ r), 15));
  }

  void subtract(uint16 p, bool borrow) {
    uint16 r = q - p - borrow;
    arithmetic(r, r > q, bit((q ^ p) & (q ^ r), 15));
  }

  // A second overflow in the opposite direction brings the sum back into range.
  void arithmetic(uint16 r, bool carry, bool overflow) {
    store(r, carry);
    flag.ov0 = overflow;
    if (overflow) flag.ov1 = !flag.ov1 || flag.s1 == flag.s0;
  }

  void store(uint16 r, bool carry) {
    q = r;
    flag.z = r == 0;
    flag.c = carry;
    flag.s0 = bit(r, 15);
    if (!flag.ov1) flag.s1 = flag.s0;
  }

  uint16& q;
  uPD96050::Flag& flag;
};

}  // namespace

void uPD96050::run(uint count) {
  for (count = skipWaiting(count); count; count--) exec();
}

// Firmware waits for the host in a short loop. A lap that has changed nothing will be repeated exactly until
// the host acts, so whole laps can be left out. Answers how many instructions are still to be run.
uint uPD96050::skipWaiting(uint count) {
  constexpr uint LongestLap = 16;
  if (count < 2 * LongestLap) return count;
  const std::tuple before(regs, flagA, flagB);
  const uint start = regs.pc;
  for (uint lap = 1; lap <= LongestLap && !NecOpcode{programROM[regs.pc]}.stores(); lap++) {
    exec();
    count--;
    if (regs.pc == start && std::tie(regs, flagA, flagB) == before) return count % lap;
  }
  return count;
}

// Each instruction is one call through the handler its slot was decoded to: the fields are taken apart
// once, a jump's target is worked out once, and the ALU routine and the accumulator are part of the handler.
// What a slot holds follows from its word and its address alone, so it stays exact until the word changes.
void uPD96050::exec() {
  const Instruction& instruction = fetch();
  instruction.handler(*this, instruction);
}

const uPD96050::Instruction& uPD96050::fetch() {
  const uint address = regs.pc++;
  if (program[address].word != programROM[address]) decode(address);
  return program[address];
}

void uPD96050::decode(uint address) {
  const NecOpcode opcode{programROM[address]};
  Instruction& slot = program[address];
  slot = {.word = opcode.word};
  using enum NecOpcode::Type;
  switch (opcode.type()) {
  case OP:
  case RT: {
    // By whether it returns, then the accumulator, then the ALU routine.
    constexpr auto table = []<size_t... Index>(std::index_sequence<Index...>) {
      return std::array{&operation<NecOpcode::Alu(Index % 16), bool(Index / 16 % 2), bool(Index / 32)>...};
    };
    static constexpr auto Operations = table(std::make_index_sequence<64>());
    slot.handler = Operations[(opcode.type() == RT) << 5 | opcode.asl() << 4 | uint(opcode.alu())];
    slot.src = opcode.src();
    slot.dst = opcode.dst();
    slot.pselect = opcode.pselect();
    slot.dpl = opcode.dpl();
    slot.dphm = opcode.dphm() << 4;
    slot.stepsDP = opcode.modifiesDP() && opcode.dst() != NecOpcode::Destination::DP;
    slot.stepsRP = opcode.rpdec() && opcode.dst() != NecOpcode::Destination::RP;
    return;
  }
  case JP: {
    // Every conditional jump and the unused values among them, from 0x080 on.
    constexpr auto table = []<size_t... Index>(std::index_sequence<Index...>) {
      return std::array{&branch<0x080 + Index>...};
    };
    static constexpr auto Branches = table(std::make_index_sequence<0x40>());
    // The instruction's own address tells the half that a conditional jump stays in.
    slot.value = opcode.target(address + 1);
    switch (const uint brch = opcode.brch()) {
    case NecOpcode::JMPSO: slot.handler = jumpSO; break;
    case NecOpcode::LJMP:
    case NecOpcode::HJMP: slot.handler = jump; break;
    case NecOpcode::LCALL:
    case NecOpcode::HCALL: slot.handler = call; break;
    default: slot.handler = brch >= 0x080 && brch < 0x0c0 ? Branches[brch - 0x080] : none;
    }
    return;
  }
  case LD:
    slot.handler = load;
    slot.dst = opcode.dst();
    slot.value = opcode.id();
    return;
  }
}

// Both inputs are fractions with a sign bit; doubling drops the second sign bit of their product.
void uPD96050::multiply(uint16 k, uint16 l) {
  regs.k = k;
  regs.l = l;
  uint32 product = int16(k) * int16(l);
  regs.m = product >> 15;
  regs.n = product << 1;
}

template <NecOpcode::Alu Operation, bool OnB, bool Returns>
void uPD96050::operation(uPD96050& dsp, const Instruction& instruction) {
  Registers& regs = dsp.regs;
  uint16 idb = dsp.source(instruction.src);
  if constexpr (Operation != NecOpcode::Alu::NOP) {
    uint16 p = dsp.operand(instruction.pselect, idb);
    if constexpr (OnB)
      Accumulator{regs.b, dsp.flagB}.operate(Operation, p, dsp.flagA.c);
    else
      Accumulator{regs.a, dsp.flagA}.operate(Operation, p, dsp.flagB.c);
  }

  // The move wins over whatever else the instruction would do to its destination.
  dsp.execLD(instruction.dst, idb);
  if (instruction.stepsDP) dsp.modifyDP(instruction.dpl, instruction.dphm);
  if (instruction.stepsRP) regs.rp--;
  if constexpr (Returns) regs.pc = regs.stack[--regs.sp];
}

template <uint Brch>
void uPD96050::branch(uPD96050& dsp, const Instruction& instruction) {
  if (dsp.condition(Brch)) dsp.regs.pc = instruction.value;
}

void uPD96050::jumpSO(uPD96050& dsp, const Instruction&) { dsp.regs.pc = dsp.regs.so; }

void uPD96050::jump(uPD96050& dsp, const Instruction& instruction) { dsp.regs.pc = instruction.value; }

void uPD96050::call(uPD96050& dsp, const Instruction& instruction) {
  Registers& regs = dsp.regs;
  regs.stack[regs.sp++] = regs.pc;
  regs.pc = instruction.value;
}

void uPD96050::none(uPD96050&, const Instruction&) {}

void uPD96050::load(uPD96050& dsp, const Instruction& instruction) {
  dsp.execLD(instruction.dst, instruction.value);
}

void uPD96050::execLD(NecOpcode::Destination destination, uint16 id) {
  using enum NecOpcode::Destination;
  // clang-format off
  switch (destination) {
  case NON: break;
  case A:   regs.a = id; break;
  case B:   regs.b = id; break;
  case TR:  regs.tr = id; break;
  case DP:  regs.dp = id; break;
  case RP:  regs.rp = id; break;
  case DR:  regs.dr = id; regs.sr.rqm = true; break;
  case SR:  regs.sr.assign(id); break;
  case SOL: regs.so = id; break;
  case SOM: regs.so = id; break;
  case K:   multiply(id, regs.l); break;
  case KLR: multiply(id, dataROM[regs.rp]); break;
  case KLM: multiply(dataRAM[regs.dp | 0x40], id); break;
  case L:   multiply(regs.k, id); break;
  case TRB: regs.trb = id; break;
  case MEM: dataRAM[regs.dp] = id; break;
  }
  // clang-format on
}

// What a source puts on the internal data bus.
uint16 uPD96050::source(NecOpcode::Source src) {
  using enum NecOpcode::Source;
  // clang-format off
  switch (src) {
  case TRB:  return regs.trb;
  case A:    return regs.a;
  case B:    return regs.b;
  case TR:   return regs.tr;
  case DP:   return regs.dp;
  case RP:   return regs.rp;
  case RO:   return dataROM[regs.rp];
  case SGN:  return 0x8000 - flagA.s1;  // the limit at which an overflowed `a` saturates
  case DR:   regs.sr.rqm = true; return regs.dr;
  case DRNF: return regs.dr;
  case SR:   return regs.sr.value();
  case SIM:  return regs.si;
  case SIL:  return regs.si;
  case K:    return regs.k;
  case L:    return regs.l;
  case MEM:  break;
  }
  // clang-format on
  return dataRAM[regs.dp];
}

uint16 uPD96050::operand(NecOpcode::Operand pselect, uint16 idb) const {
  using enum NecOpcode::Operand;
  switch (pselect) {
  case IDB: return idb;
  case M: return regs.m;
  case N: return regs.n;
  case RAM: break;
  }
  return dataRAM[regs.dp];
}

// The RAM is addressed as rows of 16 words: the column counts without carry, and the row is toggled.
void uPD96050::modifyDP(NecOpcode::Dpl dpl, uint8 dphm) {
  using enum NecOpcode::Dpl;
  uint row = regs.dp & 0xf0;
  switch (dpl) {
  case NOP: break;
  case INC: regs.dp = row | ((regs.dp + 1) & 0xf); break;
  case DEC: regs.dp = row | ((regs.dp - 1) & 0xf); break;
  case CLR: regs.dp = row; break;
  }
  regs.dp ^= dphm;
}

bool uPD96050::condition(uint brch) const {
  uint column = regs.dp & 0xf;
  // clang-format off
  switch (brch) {
  case 0x080: return !flagA.c;        case 0x082: return flagA.c;
  case 0x084: return !flagB.c;        case 0x086: return flagB.c;
  case 0x088: return !flagA.z;        case 0x08a: return flagA.z;
  case 0x08c: return !flagB.z;        case 0x08e: return flagB.z;
  case 0x090: return !flagA.ov0;      case 0x092: return flagA.ov0;
  case 0x094: return !flagB.ov0;      case 0x096: return flagB.ov0;
  case 0x098: return !flagA.ov1;      case 0x09a: return flagA.ov1;
  case 0x09c: return !flagB.ov1;      case 0x09e: return flagB.ov1;
  case 0x0a0: return !flagA.s0;       case 0x0a2: return flagA.s0;
  case 0x0a4: return !flagB.s0;       case 0x0a6: return flagB.s0;
  case 0x0a8: return !flagA.s1;       case 0x0aa: return flagA.s1;
  case 0x0ac: return !flagB.s1;       case 0x0ae: return flagB.s1;
  case 0x0b0: return column == 0x0;   case 0x0b1: return column != 0x0;
  case 0x0b2: return column == 0xf;   case 0x0b3: return column != 0xf;
  case 0x0b4: return !regs.sr.siack;  case 0x0b6: return regs.sr.siack;
  case 0x0b8: return !regs.sr.soack;  case 0x0ba: return regs.sr.soack;
  case 0x0bc: return !regs.sr.rqm;    case 0x0be: return regs.sr.rqm;
  }
  // clang-format on
  return false;
}

}  // namespace Processor
