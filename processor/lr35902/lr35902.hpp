// Sharp LR35902: the Game Boy's instruction set, an 8080 relative with a page of bit operations.
// Every machine cycle is one call of a hook; the owner decides what it costs and what it reaches, tests for
// interrupts between instructions, and wakes the core from HALT and STOP.
// Unlike the chip, it runs the eleven undefined opcodes as NOP.
#pragma once

#include "kesl/string.hpp"
#include "processor/processor.hpp"

namespace Processor {

struct LR35902 {
  virtual void idle() = 0;
  virtual uint8 read(uint16 address) = 0;
  virtual void write(uint16 address, uint8 data) = 0;
  // The 16-bit incrementer drives the address bus as an access does, and the owner may see what it counts:
  // an internal cycle, and a read, in which it counts `address` up or down.
  virtual void idleIncrement(uint16 address) = 0;
  virtual uint8 readIncrement(uint16 address) = 0;
  // Whether an enabled interrupt is requested, whatever `ime` says.
  virtual bool interruptPending() = 0;
  // Whether the owner takes a STOP as a speed switch, in which case the core runs on.
  virtual bool stop() = 0;
  // A read that takes no time.
  virtual uint8 readDebugger(uint16 address) = 0;

  void power();
  void instruction();
  void interrupt(uint16 vector);
  void serialize(serializer& s);

  // HALT ends with its fetch, and STOP after its first idle cycle, so that a sleeping machine can be saved.
  // The owner supplies the further idle cycles for as long as this holds.
  bool asleep() const { return r.halt || r.stop; }

  string disassemble(uint16 pc);
  string disassembleOpcode(uint16 pc);
  string disassembleOpcodeCB(uint16 pc);

  // Two 8-bit registers that also act as one of 16 bits.
  struct Pair {
    operator uint16() const { return high << 8 | low; }
    void operator=(uint16 value) {
      high = byte(value, 1);
      low = byte(value, 0);
    }
    void serialize(serializer& s) { s(low, high); }

    uint8 high = 0;
    uint8 low = 0;
  };

  // The bits of F. Its low four bits do not exist and read as 0.
  enum Flag : uint8 { Carry = 0x10, HalfCarry = 0x20, Subtract = 0x40, Zero = 0x80 };

  struct Registers {
    Pair AF, BC, DE, HL, SP;
    uint16 PC = 0;
    bool ei = false;  // EI has run: the owner turns this into `ime` at its next machine cycle
    bool halt = false;
    bool stop = false;
    bool ime = false;
    bool haltBug = false;  // HALT met a request with interrupts off: the next fetch does not advance PC
  } r;

protected:
  ~LR35902() = default;

private:
  using Unary = uint8 (LR35902::*)(uint8);
  using Binary = uint8 (LR35902::*)(uint8, uint8);
  static constexpr uint8 FlagBits = Zero | Subtract | HalfCarry | Carry;

  bool flag(Flag which) const { return r.AF.low & which; }
  void setFlags(bool z, bool n, bool h, bool c) { r.AF.low = z << 7 | n << 6 | h << 5 | c << 4; }

  uint8 fetch();
  uint8 operand();
  uint16 operands();
  uint16 load(uint16 address);
  void store(uint16 address, uint16 data);
  void push(uint16 data);
  uint16 pop();

  // algorithms.cpp
  uint8 add(uint8 target, uint8 source, bool carry);
  uint8 subtract(uint8 target, uint8 source, bool carry);
  uint8 shifted(uint8 result, bool carry);
  uint16 displaced(uint16 base, uint8 displacement);
  uint8 ADD(uint8 target, uint8 source);
  uint8 ADC(uint8 target, uint8 source);
  uint8 SUB(uint8 target, uint8 source);
  uint8 SBC(uint8 target, uint8 source);
  uint8 AND(uint8 target, uint8 source);
  uint8 XOR(uint8 target, uint8 source);
  uint8 OR(uint8 target, uint8 source);
  uint8 CP(uint8 target, uint8 source);
  uint8 INC(uint8 target);
  uint8 DEC(uint8 target);
  uint8 RLC(uint8 target);
  uint8 RRC(uint8 target);
  uint8 RL(uint8 target);
  uint8 RR(uint8 target);
  uint8 SLA(uint8 target);
  uint8 SRA(uint8 target);
  uint8 SWAP(uint8 target);
  uint8 SRL(uint8 target);
  uint8 DAA(uint8 target);
  void BIT(uint index, uint8 target);

  // instructions.cpp. After the mnemonic come the kinds of the operands: Direct is a register, Indirect the
  // byte that a register points to, Data an immediate value and Address the byte at an immediate address.
  template <Binary Operation>
  void instructionALU_Direct_Data(uint8& target);
  template <Binary Operation>
  void instructionALU_Direct_Direct(uint8& target, uint8 source);
  template <Binary Operation>
  void instructionALU_Direct_Indirect(uint8& target, uint16 source);
  template <Unary Operation>
  void instructionALU_Direct(uint8& target);
  template <Unary Operation>
  void instructionALU_Indirect(uint16 target);
  template <Unary Operation>
  void instructionRotate_Direct(uint8& target);
  void instructionADD_Direct_Direct(Pair& target, uint16 source);
  void instructionADD_Direct_Relative(Pair& target);
  void instructionCALL_Condition_Address(bool take);
  void instructionCB();
  void instructionCCF();
  void instructionCPL();
  void instructionDEC_Direct(Pair& target);
  void instructionDI();
  void instructionEI();
  void instructionHALT(bool enabling);
  void instructionINC_Direct(Pair& target);
  void instructionJP_Condition_Address(bool take);
  void instructionJP_Direct(uint16 target);
  void instructionJR_Condition_Relative(bool take);
  void instructionLD_Address_Direct(uint8 source);
  void instructionLD_Address_Direct(Pair source);
  void instructionLD_Direct_Address(uint8& target);
  void instructionLD_Direct_Data(uint8& target);
  void instructionLD_Direct_Data(Pair& target);
  void instructionLD_Direct_Direct(uint8& target, uint8 source);
  void instructionLD_Direct_Direct(Pair& target, Pair source);
  void instructionLD_Direct_DirectRelative(Pair& target, uint16 source);
  void instructionLD_Direct_Indirect(uint8& target, uint16 source);
  void instructionLD_Direct_IndirectDecrement(uint8& target, Pair& source);
  void instructionLD_Direct_IndirectIncrement(uint8& target, Pair& source);
  void instructionLD_Indirect_Data(uint16 target);
  void instructionLD_Indirect_Direct(uint16 target, uint8 source);
  void instructionLD_IndirectDecrement_Direct(Pair& target, uint8 source);
  void instructionLD_IndirectIncrement_Direct(Pair& target, uint8 source);
  void instructionLDH_Address_Direct(uint8 source);
  void instructionLDH_Direct_Address(uint8& target);
  void instructionLDH_Direct_Indirect(uint8& target, uint8 source);
  void instructionLDH_Indirect_Direct(uint8 target, uint8 source);
  void instructionNOP();
  void instructionPOP_Direct(Pair& target);
  void instructionPUSH_Direct(uint16 source);
  void instructionRET();
  void instructionRET_Condition(bool take);
  void instructionRETI();
  void instructionRST_Implied(uint8 vector);
  void instructionSCF();
  void instructionSTOP();
};

}  // namespace Processor
