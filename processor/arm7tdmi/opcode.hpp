// The fields of ARM and Thumb instructions, for the handlers and the disassembler alike.
// Register fields go by the data sheet's letters: d is the destination, n the base or first operand, m the
// second operand and s a shift count or multiplier.
#pragma once

#include "processor/processor.hpp"

namespace Processor {

enum class ArmShift : uint { LSL, LSR, ASR, ROR };

struct ArmOpcode {
  uint32 word;

  uint condition() const { return bits(word, 28, 31); }
  bool unconditional() const { return condition() == 14; }
  uint n() const { return bits(word, 16, 19); }
  uint d() const { return bits(word, 12, 15); }
  uint s() const { return bits(word, 8, 11); }
  uint m() const { return bits(word, 0, 3); }
  bool save() const { return bit(word, 20); }

  // Data processing.
  uint operation() const { return bits(word, 21, 24); }
  uint immediate() const { return bits(word, 0, 7); }
  uint rotation() const { return bits(word, 8, 11) * 2; }
  ArmShift shiftType() const { return ArmShift(bits(word, 5, 6)); }
  uint shift() const { return bits(word, 7, 11); }

  // Multiplies exchange the places of d and n; the long forms leave their halves in the same two.
  uint high() const { return n(); }
  uint low() const { return d(); }
  bool accumulate() const { return bit(word, 21); }
  bool sign() const { return bit(word, 22); }

  // Status transfers.
  bool spsr() const { return bit(word, 22); }
  uint fields() const { return bits(word, 16, 19); }

  // Memory transfers.
  bool load() const { return bit(word, 20); }
  bool writeback() const { return bit(word, 21); }
  bool byte() const { return bit(word, 22); }
  bool up() const { return bit(word, 23); }
  bool pre() const { return bit(word, 24); }
  bool half() const { return bit(word, 5); }
  uint offset() const { return bits(word, 0, 11); }
  uint splitOffset() const { return bits(word, 8, 11) << 4 | bits(word, 0, 3); }
  uint list() const { return bits(word, 0, 15); }
  bool userBank() const { return bit(word, 22); }
  uint32 indexed(uint32 base, uint32 offset) const { return up() ? base + offset : base - offset; }

  // Branches.
  bool link() const { return bit(word, 24); }
  uint32 displacement() const { return signExtend<24>(word) * 4; }
  uint comment() const { return bits(word, 0, 23); }
};

struct ThumbOpcode {
  uint16 half;

  // Most groups name their registers in the low nine bits.
  uint d() const { return bits(half, 0, 2); }
  uint n() const { return bits(half, 3, 5); }
  uint m() const { return bits(half, 6, 8); }
  uint offset() const { return bits(half, 6, 10); }

  // Those with an 8-bit operand name their one register above it.
  uint immediate() const { return bits(half, 0, 7); }
  uint upper() const { return bits(half, 8, 10); }

  // The forms that reach r8-r15.
  uint wideD() const { return bit(half, 7) << 3 | d(); }
  uint wideM() const { return bits(half, 3, 6); }

  // The operation within a group; where it lies depends on the group.
  uint mode(uint low, uint high) const { return bits(half, low, high); }
  bool mode(uint index) const { return bit(half, index); }
  bool load() const { return bit(half, 11); }

  uint stackOffset() const { return bits(half, 0, 6) * 4; }
  // PUSH can add lr to its list, and POP pc.
  uint stackList() const { return immediate() | bit(half, 8) << (load() ? 15 : 14); }

  // Branches; the displacements are in bytes.
  uint condition() const { return bits(half, 8, 11); }
  uint32 testDisplacement() const { return signExtend<8>(half) * 2; }
  uint32 nearDisplacement() const { return signExtend<11>(half) * 2; }
  uint32 prefixDisplacement() const { return signExtend<11>(half) * 4096; }
  uint32 suffixDisplacement() const { return bits(half, 0, 10) * 2; }
};

}  // namespace Processor
