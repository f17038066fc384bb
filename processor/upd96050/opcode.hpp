// The fields of the uPD96050's 24-bit instruction word, shared by the core and its disassembler.
#pragma once

#include "processor/processor.hpp"

namespace Processor {

struct NecOpcode {
  // OP computes, moves and steps the pointers all at once, and RT returns as well. LD moves an immediate.
  enum class Type { OP, RT, JP, LD };
  // A byte each, so that a decoded instruction stays small.
  enum class Operand : uint8 { RAM, IDB, M, N };
  enum class Alu { NOP, OR, AND, XOR, SUB, ADD, SBB, ADC, DEC, INC, CMP, SHR1, SHL1, SHL2, SHL4, XCHG };
  enum class Dpl : uint8 { NOP, INC, DEC, CLR };
  enum class Source : uint8 { TRB, A, B, TR, DP, RP, RO, SGN, DR, DRNF, SR, SIM, SIL, K, L, MEM };
  enum class Destination : uint8 { NON, A, B, TR, DP, RP, DR, SR, SOL, SOM, K, KLR, KLM, L, TRB, MEM };

  // The unconditional values of `brch`. "L" and "H" name the half of the program space.
  enum : uint { JMPSO = 0x000, LJMP = 0x100, HJMP = 0x101, LCALL = 0x140, HCALL = 0x141 };
  static constexpr uint UpperHalf = 0x2000;

  Type type() const { return Type(bits(word, 22, 23)); }

  // OP and RT
  Operand pselect() const { return Operand(bits(word, 20, 21)); }
  Alu alu() const { return Alu(bits(word, 16, 19)); }
  bool asl() const { return bit(word, 15); }
  Dpl dpl() const { return Dpl(bits(word, 13, 14)); }
  uint dphm() const { return bits(word, 9, 12); }
  bool modifiesDP() const { return bits(word, 9, 14); }
  bool rpdec() const { return bit(word, 8); }
  Source src() const { return Source(bits(word, 4, 7)); }
  Destination dst() const { return Destination(bits(word, 0, 3)); }  // also in LD

  bool stores() const { return type() != Type::JP && dst() == Destination::MEM; }

  // JP
  uint brch() const { return bits(word, 13, 21); }
  uint na() const { return bits(word, 0, 1) << 11 | bits(word, 2, 12); }

  // Where any jump but JMPSO leads. A conditional one stays in the half of the instruction after it.
  uint target(uint next) const {
    if (brch() == LJMP || brch() == LCALL) return na();
    if (brch() == HJMP || brch() == HCALL) return UpperHalf | na();
    return (next & UpperHalf) | na();
  }

  // LD
  uint16 id() const { return bits(word, 6, 21); }

  uint32 word;
};

}  // namespace Processor
