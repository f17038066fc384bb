// The opcode map and its handlers. A handler serves all the ALT variants of its opcodes.
#include "processor/gsu/gsu.hpp"

namespace Processor {

// Each case takes its register from the opcode, so that the dispatch itself is only the lookup of the case.
bool GSU::instruction(uint8 opcode) {
  // clang-format off
  switch (opcode) {
  default:            instructionSTOP(); break;
  case 0x01:          instructionNOP(); break;
  case 0x02:          instructionCACHE(); break;
  case 0x03:          instructionLSR(); break;
  case 0x04:          instructionROL(); break;
  case 0x05:          instructionBranch(true); break;               // BRA
  case 0x06:          instructionBranch(sfr.s() == sfr.ov); break;  // BGE
  case 0x07:          instructionBranch(sfr.s() != sfr.ov); break;  // BLT
  case 0x08:          instructionBranch(!sfr.z()); break;           // BNE
  case 0x09:          instructionBranch(sfr.z()); break;            // BEQ
  case 0x0a:          instructionBranch(!sfr.s()); break;           // BPL
  case 0x0b:          instructionBranch(sfr.s()); break;            // BMI
  case 0x0c:          instructionBranch(!sfr.cy); break;            // BCC
  case 0x0d:          instructionBranch(sfr.cy); break;             // BCS
  case 0x0e:          instructionBranch(!sfr.ov); break;            // BVC
  case 0x0f:          instructionBranch(sfr.ov); break;             // BVS
  case 0x10 ... 0x1f: return instructionTO_MOVE(opcode & 15);
  case 0x20 ... 0x2f: return instructionWITH(opcode & 15);
  case 0x30 ... 0x3b: instructionStore(opcode & 15); break;
  case 0x3c:          instructionLOOP(); break;
  case 0x3d:          return instructionALT1();
  case 0x3e:          return instructionALT2();
  case 0x3f:          return instructionALT3();
  case 0x40 ... 0x4b: instructionLoad(opcode & 15); break;
  case 0x4c:          instructionPLOT_RPIX(); break;
  case 0x4d:          instructionSWAP(); break;
  case 0x4e:          instructionCOLOR_CMODE(); break;
  case 0x4f:          instructionNOT(); break;
  case 0x50 ... 0x5f: instructionADD_ADC(opcode & 15); break;
  case 0x60 ... 0x6f: instructionSUB_SBC_CMP(opcode & 15); break;
  case 0x70:          instructionMERGE(); break;
  case 0x71 ... 0x7f: instructionAND_BIC(opcode & 15); break;
  case 0x80 ... 0x8f: instructionMULT_UMULT(opcode & 15); break;
  case 0x90:          instructionSBK(); break;
  case 0x91 ... 0x94: instructionLINK(opcode & 15); break;
  case 0x95:          instructionSEX(); break;
  case 0x96:          instructionASR_DIV2(); break;
  case 0x97:          instructionROR(); break;
  case 0x98 ... 0x9d: instructionJMP_LJMP(opcode & 15); break;
  case 0x9e:          instructionLOB(); break;
  case 0x9f:          instructionFMULT_LMULT(); break;
  case 0xa0 ... 0xaf: instructionIBT_LMS_SMS(opcode & 15); break;
  case 0xb0 ... 0xbf: return instructionFROM_MOVES(opcode & 15);
  case 0xc0:          instructionHIB(); break;
  case 0xc1 ... 0xcf: instructionOR_XOR(opcode & 15); break;
  case 0xd0 ... 0xde: instructionINC(opcode & 15); break;
  case 0xdf:          instructionGETC_RAMB_ROMB(); break;
  case 0xe0 ... 0xee: instructionDEC(opcode & 15); break;
  case 0xef:          instructionGETB(); break;
  case 0xf0 ... 0xff: instructionIWT_LM_SM(opcode & 15); break;
  }
  // clang-format on
  return true;
}

// Prefixes. They accumulate until an instruction other than a branch uses them up.

void GSU::resetPrefix() { prefix = {}; }

// Whether an opcode is a prefix that only selects; after WITH, TO and FROM are moves.
bool GSU::selects(uint8 opcode) const {
  if (opcode >= 0x20 && opcode <= 0x2f) return true;  // WITH
  if (opcode >= 0x3d && opcode <= 0x3f) return true;  // ALT1, ALT2, ALT3
  bool toOrFrom = (opcode >= 0x10 && opcode <= 0x1f) || (opcode >= 0xb0 && opcode <= 0xbf);
  return toOrFrom && !prefix.b;
}

void GSU::validateCacheLine(uint line) {
  cache.validLines |= 1u << line;
  findPrefixRuns(line);
}

// Runs the prefixes of the line from each byte on a clear prefix; the bytes after the line may yet change.
// A lone prefix costs as much to take as to run, so only runs of two or more are kept.
void GSU::findPrefixRuns(uint line) {
  GsuPrefix held = prefix;
  uint end = (line + 1) * cache.LineSize;
  for (uint first = line * cache.LineSize; first < end; first++) {
    resetPrefix();
    uint next = first;
    while (next < end && selects(cache.bytes[next])) instruction(cache.bytes[next++]);
    uint length = next - first;
    cache.fetches[first] = {cache.bytes[first], uint8(length > 1 ? length : 0), prefix};
  }
  prefix = held;
}

bool GSU::instructionALT1() {
  prefix.b = false;
  prefix.alt1 = true;
  return false;
}

bool GSU::instructionALT2() {
  prefix.b = false;
  prefix.alt2 = true;
  return false;
}

bool GSU::instructionALT3() {
  prefix.b = false;
  prefix.alt1 = prefix.alt2 = true;
  return false;
}

bool GSU::instructionWITH(uint n) {
  prefix.source = prefix.destination = n;
  prefix.b = true;
  return false;
}

bool GSU::instructionTO_MOVE(uint n) {
  if (!prefix.b) {
    prefix.destination = n;
    return false;
  }
  r[n] = src();
  resetPrefix();
  return true;
}

bool GSU::instructionFROM_MOVES(uint n) {
  if (!prefix.b) {
    prefix.source = n;
    return false;
  }
  sfr.ov = bit(r[n], 7);
  finish(r[n]);
  return true;
}

// Control.

void GSU::instructionSTOP() {
  if (!cfgr.irqMask) sfr.irq = true;
  sfr.g = false;
  resetPrefix();
  // The owner may settle its fetches here; whatever they brought, the pipeline then holds a NOP.
  stop();
  pipeline = NOP;
}

void GSU::instructionNOP() { resetPrefix(); }

void GSU::instructionCACHE() {
  if (uint16 base = r[15] & CacheBaseMask; cbr != base) {
    cbr = base;
    flushCache();
  }
  resetPrefix();
}

void GSU::instructionBranch(bool taken) {
  int8 displacement = pipe();
  if (taken) r[15] = r[15] + displacement;
}

void GSU::instructionLOOP() {
  setSignAndZero(r[12] = r[12] - 1);
  if (!sfr.z()) r[15] = r[13];
  resetPrefix();
}

void GSU::instructionLINK(uint n) {
  r[11] = r[15] + n;
  resetPrefix();
}

void GSU::instructionJMP_LJMP(uint n) {
  if (prefix.alt1) {
    pbr = r[n].value;
    r[15] = src();
    cbr = r[15] & CacheBaseMask;
    flushCache();
  } else {
    r[15] = r[n];
  }
  resetPrefix();
}

// Arithmetic and logic.

void GSU::setSignAndZero(uint16 value) { sfr.setSignAndZero(value); }

// How most instructions end.
void GSU::finish(uint16 result) {
  setSignAndZero(dst() = result);
  resetPrefix();
}

void GSU::finishShift(uint16 result, bool carry) {
  sfr.cy = carry;
  finish(result);
}

// Bit 7 is the sign, and moves to where S is read from.
void GSU::finishByte(uint8 result) {
  dst() = result;
  sfr.setSignAndZero(result << 8);
  resetPrefix();
}

void GSU::instructionADD_ADC(uint n) {
  uint a = src();
  uint b = operand(n);
  uint sum = a + b + (prefix.alt1 && sfr.cy);
  sfr.ov = int16(~(a ^ b) & (b ^ sum)) < 0;
  sfr.cy = sum > 0xffff;
  finish(sum);
}

// CMP has the place where SBC #n would be.
void GSU::instructionSUB_SBC_CMP(uint n) {
  uint alt = prefix.alt();
  uint a = src();
  uint b = alt == 2 ? n : r[n].value;
  uint difference = a - b - (alt == 1 && !sfr.cy);
  sfr.ov = int16((a ^ b) & (a ^ difference)) < 0;
  sfr.cy = difference <= 0xffff;
  if (alt != 3) dst() = difference;
  setSignAndZero(difference);
  resetPrefix();
}

void GSU::instructionINC(uint n) {
  setSignAndZero(r[n] = r[n] + 1);
  resetPrefix();
}

void GSU::instructionDEC(uint n) {
  setSignAndZero(r[n] = r[n] - 1);
  resetPrefix();
}

void GSU::instructionAND_BIC(uint n) { finish(src() & (prefix.alt1 ? ~operand(n) : operand(n))); }
void GSU::instructionOR_XOR(uint n) { finish(prefix.alt1 ? src() ^ operand(n) : src() | operand(n)); }
void GSU::instructionNOT() { finish(~src()); }

void GSU::instructionLSR() { finishShift(src() >> 1, bit(src(), 0)); }
void GSU::instructionROL() { finishShift(src() << 1 | sfr.cy, bit(src(), 15)); }
void GSU::instructionROR() { finishShift(sfr.cy << 15 | src() >> 1, bit(src(), 0)); }

// DIV2 differs from ASR in one value: half of -1 is 0.
void GSU::instructionASR_DIV2() {
  int16 value = src();
  finishShift(prefix.alt1 && value == -1 ? 0 : value >> 1, value & 1);
}

void GSU::instructionSWAP() { finish(src() << 8 | src() >> 8); }
void GSU::instructionSEX() { finish(int8(src())); }
void GSU::instructionLOB() { finishByte(byte(src(), 0)); }
void GSU::instructionHIB() { finishByte(byte(src(), 1)); }

// Joins the integer parts of two texture coordinates. Each flag, Z too, is set when either of them reaches
// a certain size.
void GSU::instructionMERGE() {
  uint16 result = dst() = (r[7] & 0xff00) | r[8] >> 8;
  sfr.setSignAndZero(result & 0x8080, result & 0xf0f0);
  sfr.ov = result & 0xc0c0;
  sfr.cy = result & 0xe0e0;
  resetPrefix();
}

void GSU::instructionMULT_UMULT(uint n) {
  uint8 a = src();
  uint8 b = operand(n);
  finish(prefix.alt1 ? a * b : int8(a) * int8(b));
  if (!cfgr.ms0) step(cycleClocks());
}

void GSU::instructionFMULT_LMULT() {
  uint32 product = int16(src()) * int16(r[6]);
  if (prefix.alt1) r[4] = product;
  finishShift(product >> 16, bit(product, 15));
  step(cycleClocks() * (cfgr.ms0 ? 3 : 7));
}

// Immediates and RAM. The two bytes of a word differ in address line 0, so a word at an odd address has its
// high byte below it.

uint16 GSU::pipeWord() {
  uint8 low = pipe();
  return low | pipe() << 8;
}

void GSU::storeWord(uint16 data) {
  writeRAMBuffer(ramAddress, byte(data, 0));
  writeRAMBuffer(ramAddress ^ 1, byte(data, 1));
}

// ALT1 and ALT3 load, ALT2 stores.
void GSU::transferDirect(uint n, uint16 address) {
  ramAddress = address;
  if (!prefix.alt1) return storeWord(r[n]);
  uint8 low = readRAMBuffer(ramAddress);
  r[n] = low | readRAMBuffer(ramAddress ^ 1) << 8;
}

void GSU::instructionIBT_LMS_SMS(uint n) {
  if (prefix.alt()) {
    transferDirect(n, pipe() * 2);
  } else {
    r[n] = int8(pipe());
  }
  resetPrefix();
}

void GSU::instructionIWT_LM_SM(uint n) {
  if (prefix.alt()) {
    transferDirect(n, pipeWord());
  } else {
    r[n] = pipeWord();
  }
  resetPrefix();
}

void GSU::instructionLoad(uint n) {
  ramAddress = r[n];
  dst() = readRAMBuffer(ramAddress);
  if (!prefix.alt1) {
    uint8 high = readRAMBuffer(ramAddress ^ 1);
    dst() = dst() | high << 8;
  }
  resetPrefix();
}

void GSU::instructionStore(uint n) {
  ramAddress = r[n];
  if (prefix.alt1) {
    writeRAMBuffer(ramAddress, byte(src(), 0));
  } else {
    storeWord(src());
  }
  resetPrefix();
}

void GSU::instructionSBK() {
  storeWord(src());
  resetPrefix();
}

// The ROM buffer and the banks.

void GSU::instructionGETB() {
  uint alt = prefix.alt();
  uint8 data = readROMBuffer();
  switch (alt) {
  case 0: dst() = data; break;                          // GETB
  case 1: dst() = data << 8 | (src() & 0x00ff); break;  // GETBH
  case 2: dst() = (src() & 0xff00) | data; break;       // GETBL
  case 3: dst() = int8(data); break;                    // GETBS
  }
  resetPrefix();
}

// An access under way finishes in the bank that it began in.
void GSU::instructionGETC_RAMB_ROMB() {
  if (!prefix.alt2) {
    colr = color(readROMBuffer());
  } else if (!prefix.alt1) {
    syncRAMBuffer();
    rambr = src();
  } else {
    syncROMBuffer();
    rombr = src();
  }
  resetPrefix();
}

// Pixels.

void GSU::instructionPLOT_RPIX() {
  if (prefix.alt1) return finish(rpix(r[1], r[2]));
  plot(r[1], r[2]);
  r[1] = r[1] + 1;
  resetPrefix();
}

void GSU::instructionCOLOR_CMODE() {
  if (prefix.alt1) {
    por.assign(src());
  } else {
    colr = color(src());
  }
  resetPrefix();
}

}  // namespace Processor
