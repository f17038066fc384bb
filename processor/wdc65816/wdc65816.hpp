// The WDC 65C816 instruction set, the processor of both the S-CPU and the SA-1.
// It has no memory map, clock or interrupt source of its own: every bus cycle is one call of a hook, in which
// the owner lets time pass. Interrupts are the owner's to take, between instructions.
#pragma once

#include <cstddef>
#include <cstring>

#include "kesl/string.hpp"
#include "processor/processor.hpp"

namespace Processor {

struct WDC65816 {
  // The status register P. Its flags are kept apart and packed only where a byte is needed.
  struct Flags {
    bool c = false;  // carry
    bool z = false;  // zero
    bool i = false;  // IRQ disable
    bool d = false;  // decimal
    bool x = false;  // 8-bit index registers
    bool m = false;  // 8-bit accumulator and memory
    bool v = false;  // overflow
    bool n = false;  // negative

    operator uint8() const { return c | z << 1 | i << 2 | d << 3 | x << 4 | m << 5 | v << 6 | n << 7; }

    Flags& operator=(uint8 data) {
      c = bit(data, 0), z = bit(data, 1), i = bit(data, 2), d = bit(data, 3);
      x = bit(data, 4), m = bit(data, 5), v = bit(data, 6), n = bit(data, 7);
      return *this;
    }

    // REP and SEP: the flags whose bits are set in `mask` take `value`, and the others stay.
    void assign(uint8 mask, bool value) {
      if (bit(mask, 0)) c = value;
      if (bit(mask, 1)) z = value;
      if (bit(mask, 2)) i = value;
      if (bit(mask, 3)) d = value;
      if (bit(mask, 4)) x = value;
      if (bit(mask, 5)) m = value;
      if (bit(mask, 6)) v = value;
      if (bit(mask, 7)) n = value;
    }
  };

  struct Registers {
    uint24 pc;  // with the program bank
    uint16 a = 0;
    uint16 x = 0;
    uint16 y = 0;
    uint16 z = 0;  // what STZ stores
    uint16 s = 0;
    uint16 d = 0;
    uint8 b = 0;
    Flags p;
    bool e = false;     // emulation mode
    bool irq = false;   // the IRQ pin: other chips drive it, the owner polls it
    bool wai = false;   // waiting in WAI, until the owner clears it
    bool stp = false;   // stopped by STP, until power or reset
    uint8 mdr = 0;      // the last byte on the data bus, kept by the owner's hooks
    uint16 vector = 0;  // set by the owner before it calls `interrupt`
  } r;

  virtual void idle() = 0;
  virtual uint8 read(uint24 address) = 0;
  virtual void write(uint24 address, uint8 data) = 0;
  // The reads of `count` consecutive addresses in one go, where the owner can take them together: the bytes,
  // with the cycles taken and `r.mdr` set. Otherwise null, with nothing done, and each is read alone.
  virtual const uint8* readRun(uint24, uint) { return nullptr; }
  // Whether the program counter may move during a read: another chip may set it while the owner waits in one.
  // An owner whose reads never move it lets each fetch step on from the address that it read.
  virtual bool readsMayJump() const { return true; }
  // The next bus cycle is the instruction's last: the moment at which the interrupt lines are polled.
  virtual void lastCycle() = 0;
  // Whether that poll found an interrupt to take.
  virtual bool interruptPending() const = 0;
  // The hardware interrupt entry, through the address at `r.vector`.
  virtual void interrupt();
  // True while the owner is wanted at a safe point for a save state, which WAI and STP would never reach.
  // The owner may bring its time up to date to answer.
  virtual bool synchronizing() = 0;
  // A read without side effects, for the trace.
  virtual uint8 readDisassembler(uint24) { return 0; }

  void power();
  // The /RESET line, which leaves most of the registers as they were.
  void reset();
  void serialize(serializer&);

  // One step of the owner is one of these: while `r.wai` or `r.stp` is set, the wait is taken up again.
  void instruction();
  void instructionWait();
  void instructionStop();

  // The kinds of operand that the trace tells apart.
  enum class Operand : uint8 {
    Direct,
    DirectX,
    DirectY,
    DirectIndirect,
    DirectIndexedIndirect,
    DirectIndirectIndexed,
    DirectIndirectLong,
    DirectIndirectLongIndexed,
    Absolute,
    AbsoluteX,
    AbsoluteY,
    JumpIndexedIndirect,
    JumpIndirectLong,
    Long,
    LongX,
    Stack,
    StackIndirectIndexed,
    JumpAbsolute,
    JumpIndirect,
    Relative,
    RelativeLong,
    PushIndirect,
    PushRelative,
    // These lead to no address.
    Implied,
    Accumulator,
    Immediate,
    ImmediateM,
    ImmediateX,
    BlockMove,
  };

  // One line of trace: address, instruction, the address that it would use, registers and flags. No time
  // passes and nothing changes. The flags given decide only the width of an immediate operand.
  string disassemble(uint24 address, bool e, bool m, bool x);
  string disassemble() { return disassemble(r.pc, r.e, r.p.m, r.p.x); }
  // Where an operand leads, for an instruction at `address`. For an indirect jump, that is its pointer.
  uint24 decode(Operand, uint24 operand, uint24 address);
  uint24 decode(Operand kind, uint24 operand) { return decode(kind, operand, r.pc); }
  uint8 dreadb(uint24 address);
  uint16 dreadw(uint24 address);
  uint24 dreadl(uint24 address);

protected:
  ~WDC65816() = default;

  // A hardware interrupt entry up to, but without, the reading of its vector.
  void beginInterrupt();
  void push(uint8 data);

  // An instruction of the widths `MWord` and `XWord`, each uint8 or uint16, which P.M and P.X must give, as
  // `hasWidths` tells. An owner that compiles the instruction set into its own loop can take the four pairs
  // one at a time.
  template <typename MWord, typename XWord>
  void instruction();
  template <typename MWord, typename XWord>
  bool hasWidths() const {
    // Asked after every instruction, so the two neighbouring flags are compared as one pair of bytes.
    static_assert(offsetof(Flags, m) == offsetof(Flags, x) + 1);
    constexpr bool widths[] = {sizeof(XWord) == 1, sizeof(MWord) == 1};
    return std::memcmp(reinterpret_cast<const char*>(&r.p) + offsetof(Flags, x), widths, sizeof widths) == 0;
  }
  // Calls `visit` with a value of each of the two widths that P.M and P.X give.
  decltype(auto) withWidths(auto visit) const {
    if (r.p.m) return r.p.x ? visit(uint8{}, uint8{}) : visit(uint8{}, uint16{});
    return r.p.x ? visit(uint16{}, uint8{}) : visit(uint16{}, uint16{});
  }

private:
  using Register = uint16 Registers::*;

  // The addressing modes that name data. "Bank" is absolute addressing, within the data bank.
  enum class Mode {
    Immediate,        // #
    Bank,             // a
    BankX,            // a,x
    BankY,            // a,y
    Long,             // al
    LongX,            // al,x
    Direct,           // d
    DirectX,          // d,x
    DirectY,          // d,y
    Indirect,         // (d)
    IndexedIndirect,  // (d,x)
    IndirectIndexed,  // (d),y
    IndirectLong,     // [d]
    IndirectLongY,    // [d],y
    Stack,            // d,s
    IndirectStack,    // (d,s),y
  };

  enum class Access { Read, Write };

  // Where the two bytes of a word lie. Each mode has its own way of wrapping from one to the other.
  struct Location {
    uint24 low;
    uint24 high;
  };

  // Throughout, a `Word` is uint8 or uint16: the width that P.M or P.X gives an instruction.

  // wdc65816.cpp
  void pushContext(uint8 status);

  // disassembler.cpp
  uint16 dreadw(Location);
  string operandText(Operand, uint24 address, bool narrowM, bool narrowX);

  // opcodes.cpp
  template <typename MWord, typename XWord>
  void execute(uint8 opcode);

  // cycles.hpp
  void jump(uint16 address);
  uint8 fetch();
  uint16 fetchWord();
  uint24 fetchLong();
  uint8 fetchDirect();
  void confineStack();
  uint8 pull();
  void pushNative(uint8 data);
  uint8 pullNative();
  void idleImplied();
  void idleDirect();
  void idleIndex(uint16 base, uint16 index);
  void idleBranch(uint16 target);
  uint16 readWord(Location);
  template <typename Word>
  Word fetchLast();
  template <typename Word>
  Word readLast(Location);

  // addressing.hpp
  static Location linear(uint32 address);
  static Location withinBank(uint8 bank, uint16 address);
  Location inDataBank(uint32 offset) const;
  Location inDirectPage(uint offset) const;
  Location inIndexedDirectPage(uint offset) const;
  uint24 readLongPointer(uint8 offset);
  Location indexDataBank(uint16 base, uint16 index, Access);
  template <Mode>
  Location locate(Access);

  template <typename Word, auto Algorithm, Mode>
  void instructionRead();
  template <typename Word, Register, Mode>
  void instructionWrite();
  template <typename Word, auto Algorithm, Mode>
  void instructionModify();
  template <typename Word, auto Algorithm, Register>
  void instructionImpliedModify();

  // clang-format off
  // algorithms.hpp
  template <typename Word> static void assign(uint16& target, Word);
  template <typename Word> Word setNZ(Word);
  template <typename Word> void load(uint16& target, Word);
  template <typename Word> void compare(Word left, Word right);
  template <typename Word, bool Subtract> void add(Word);

  template <typename Word> void algorithmADC(Word);
  template <typename Word> void algorithmAND(Word);
  template <typename Word> void algorithmBIT(Word);
  template <typename Word> void algorithmBITImmediate(Word);
  template <typename Word> void algorithmCMP(Word);
  template <typename Word> void algorithmCPX(Word);
  template <typename Word> void algorithmCPY(Word);
  template <typename Word> void algorithmEOR(Word);
  template <typename Word> void algorithmLDA(Word);
  template <typename Word> void algorithmLDX(Word);
  template <typename Word> void algorithmLDY(Word);
  template <typename Word> void algorithmORA(Word);
  template <typename Word> void algorithmSBC(Word);

  template <typename Word> Word algorithmASL(Word);
  template <typename Word> Word algorithmDEC(Word);
  template <typename Word> Word algorithmINC(Word);
  template <typename Word> Word algorithmLSR(Word);
  template <typename Word> Word algorithmROL(Word);
  template <typename Word> Word algorithmROR(Word);
  template <typename Word> Word algorithmTRB(Word);
  template <typename Word> Word algorithmTSB(Word);

  // instructions.hpp
  template <typename Word, Register From, Register To> void instructionTransfer();
  template <typename Word> void instructionPush(Word);
  template <typename Word> Word pullLast();
  template <typename Word, Register> void instructionPull();
  template <typename Word> void instructionBlockMove(int step);
  // clang-format on

  void setStatus(uint8 data);
  void confineWidths();
  void pushNativeLast(uint16 data);

  void instructionBranch(bool taken);
  void instructionBranchLong();
  void instructionJumpShort();
  void instructionJumpLong();
  void instructionJumpIndirect();
  void instructionJumpIndexedIndirect();
  void instructionJumpIndirectLong();
  void instructionCallShort();
  void instructionCallLong();
  void instructionCallIndexedIndirect();
  void instructionReturnShort();
  void instructionReturnLong();
  void instructionReturnInterrupt();
  void instructionInterrupt(uint16 vector);

  void instructionExchangeCE();
  void instructionSetFlag(bool& flag);
  void instructionClearFlag(bool& flag);
  void instructionResetP();
  void instructionSetP();
  void instructionTransferCS();
  void instructionTransferXS();
  void instructionExchangeBA();
  void instructionNoOperation();
  void instructionPrefix();

  void instructionPushD();
  void instructionPullD();
  void instructionPullB();
  void instructionPullP();
  void instructionPushEffectiveAddress();
  void instructionPushEffectiveIndirectAddress();
  void instructionPushEffectiveRelativeAddress();
};

}  // namespace Processor
