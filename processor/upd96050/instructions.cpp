#include <bit>
#include <tuple>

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

[[gnu::flatten]] void uPD96050::run(uint count) {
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

void uPD96050::exec() {
  NecOpcode opcode{programROM[regs.pc++]};
  using enum NecOpcode::Type;
  switch (opcode.type()) {
  case OP: execOP(opcode); break;
  case RT: execRT(opcode); break;
  case JP: execJP(opcode); break;
  case LD: execLD(opcode.dst(), opcode.id()); break;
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

void uPD96050::execOP(NecOpcode opcode) {
  uint16 idb = source(opcode.src());
  if (opcode.alu() != NecOpcode::Alu::NOP) execALU(opcode, operand(opcode.pselect(), idb));

  // The move wins over whatever else the instruction would do to its destination.
  execLD(opcode.dst(), idb);
  if (opcode.modifiesDP() && opcode.dst() != NecOpcode::Destination::DP) modifyDP(opcode);
  if (opcode.rpdec() && opcode.dst() != NecOpcode::Destination::RP) regs.rp--;
}

void uPD96050::execALU(NecOpcode opcode, uint16 p) {
  if (opcode.asl()) {
    Accumulator{regs.b, flagB}.operate(opcode.alu(), p, flagA.c);
  } else {
    Accumulator{regs.a, flagA}.operate(opcode.alu(), p, flagB.c);
  }
}

void uPD96050::execRT(NecOpcode opcode) {
  execOP(opcode);
  regs.pc = regs.stack[--regs.sp];
}

void uPD96050::execJP(NecOpcode opcode) {
  switch (opcode.brch()) {
  case NecOpcode::JMPSO: regs.pc = regs.so; return;
  case NecOpcode::LCALL:
  case NecOpcode::HCALL: regs.stack[regs.sp++] = regs.pc; break;
  case NecOpcode::LJMP:
  case NecOpcode::HJMP: break;
  default:
    if (!condition(opcode.brch())) return;
  }
  regs.pc = opcode.target(regs.pc);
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
void uPD96050::modifyDP(NecOpcode opcode) {
  using enum NecOpcode::Dpl;
  uint row = regs.dp & 0xf0;
  switch (opcode.dpl()) {
  case NOP: break;
  case INC: regs.dp = row | ((regs.dp + 1) & 0xf); break;
  case DEC: regs.dp = row | ((regs.dp - 1) & 0xf); break;
  case CLR: regs.dp = row; break;
  }
  regs.dp ^= opcode.dphm() << 4;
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
