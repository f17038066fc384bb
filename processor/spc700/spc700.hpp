// Sony SPC700: the 8-bit instruction core of the sound processor.
// It owns no memory, no clock and no interrupt input. Every bus cycle is one call of `idle`, `read` or
// `write`, inside which the owner keeps time and may run other threads. The chip has no cycle without an
// address: even an idle one reads, mostly the next byte of the program or the top of the stack.
#pragma once

#include <array>
#include <optional>

#include "kesl/string.hpp"
#include "processor/processor.hpp"

namespace Processor {

struct SPC700 {
  // The program status word. I and B are stored, pushed and pulled, but nothing reacts to them.
  struct Flags {
    constexpr operator uint8() const {
      return c << 0 | z << 1 | i << 2 | h << 3 | b << 4 | p << 5 | v << 6 | n << 7;
    }

    constexpr Flags& operator=(uint8 psw) {
      return *this = {bit(psw, 0), bit(psw, 1), bit(psw, 2), bit(psw, 3),
                      bit(psw, 4), bit(psw, 5), bit(psw, 6), bit(psw, 7)};
    }

    bool c = false;  // carry
    bool z = false;  // zero
    bool i = false;  // interrupt enable
    bool h = false;  // half carry
    bool b = false;  // break
    bool p = false;  // the direct page is page 1
    bool v = false;  // overflow
    bool n = false;  // negative
  };

  struct Registers {
    constexpr uint16 ya() const { return y << 8 | a; }

    constexpr void setYA(uint16 word) {
      a = byte(word, 0);
      y = byte(word, 1);
    }

    uint16 pc = 0;
    uint8 a = 0;
    uint8 y = 0;
    uint8 x = 0;
    uint8 s = 0;  // the stack lies in page 1
    Flags p;
    bool wait = false;  // after SLEEP
    bool stop = false;  // after STOP
  };

  // A cycle that reads the address and leaves the byte.
  virtual void idle(uint16 address) = 0;
  virtual uint8 read(uint16 address) = 0;
  virtual void write(uint16 address, uint8 data) = 0;
  // Whether the owner must be let back to the boundary between two instructions. The owner may bring its time
  // up to date to answer.
  virtual bool synchronizing() = 0;
  // A read that takes no time and has no effect.
  virtual uint8 readDisassembler(uint16 address) = 0;

  // The owner then loads the program counter from its reset vector.
  void power();
  void instruction();
  // Nothing wakes the core, so these return only for `synchronizing`; the owner calls them again to resume.
  void instructionWait();
  void instructionStop();
  void serialize(serializer& s);

  // A loop that only reads one byte and branches back on it, as a program does that waits for a timer or for
  // the other processor: `lda dp` (or `ldx`, `ldy`, `cmp`, `cpx`, `cpy`) and a `beq` or `bne` back to it, or
  // `cmp dp,#i` and a `bne` back. Each round makes the same bus cycles, and while the byte reads the same
  // it leaves the registers and flags as it found them, so that the owner may run many rounds at once.
  struct Poll {
    uint16 address;                   // of the byte
    uint8 cycles;                     // in a round
    uint8 readCycle;                  // the one that reads the byte, counting from 0
    std::array<uint16, 9> addresses;  // that each cycle reads
    uint16 idleCycles;                // one bit for each cycle that is idle, bit 0 for the first
  };
  // The loop that starts at the program counter, if there is one.
  std::optional<Poll> poll();
  // Whether a round of it in which the byte reads `data` branches back and leaves everything as it was.
  bool pollRepeats(uint8 data);

  // One line of trace text for the instruction at an address; `p` is the direct page to show operands in.
  string disassemble(uint16 address, bool p);

  Registers r;

protected:
  ~SPC700() = default;

private:
  static constexpr uint16 BreakVector = 0xffde;

  // The opcode map passes these as template arguments.
  using Register = uint8 Registers::*;
  using Flag = bool Flags::*;
  using Unary = uint8 (SPC700::*)(uint8);
  using Binary = uint8 (SPC700::*)(uint8, uint8);
  using Word = uint16 (SPC700::*)(uint16, uint16);
  enum class BitMode { Or, OrNot, And, AndNot, Eor, Load, Store, Not };

  // Bus steps: memory.hpp
  uint8 fetch();
  uint16 fetchWord();
  void dummyRead();
  void idleAtPC();
  void idleAtPC(uint cycles);
  void idleAtStack();
  uint16 readWord(uint16 address);
  uint8 load(uint8 offset);
  uint16 loadWord(uint8 offset);
  void store(uint8 offset, uint8 data);
  void push(uint8 data);
  void pushPC();
  uint8 pull();
  void pullPC();

  // Arithmetic and logic: algorithms.hpp
  uint8 setNZ(uint8 result);
  uint16 setNZWord(uint16 result);
  uint8 algorithmADC(uint8 x, uint8 y);
  uint8 algorithmSBC(uint8 x, uint8 y);
  uint8 algorithmCMP(uint8 x, uint8 y);
  uint8 algorithmAND(uint8 x, uint8 y);
  uint8 algorithmOR(uint8 x, uint8 y);
  uint8 algorithmEOR(uint8 x, uint8 y);
  uint8 algorithmLD(uint8 x, uint8 y);
  uint8 algorithmASL(uint8 x);
  uint8 algorithmLSR(uint8 x);
  uint8 algorithmROL(uint8 x);
  uint8 algorithmROR(uint8 x);
  uint8 algorithmINC(uint8 x);
  uint8 algorithmDEC(uint8 x);
  uint16 addWords(uint16 x, uint16 y, bool carry);
  uint16 algorithmADW(uint16 x, uint16 y);
  uint16 algorithmSBW(uint16 x, uint16 y);
  uint16 algorithmCPW(uint16 x, uint16 y);
  uint16 algorithmLDW(uint16 x, uint16 y);

  // clang-format off
  // Instructions by addressing mode and access: instructions.hpp
  template <Binary Op, Register Target>                 void instructionImmediateRead();
  template <Binary Op, Register Target>                 void instructionDirectRead();
  template <Binary Op, Register Target, Register Index> void instructionDirectIndexedRead();
  template <Binary Op, Register Target>                 void instructionAbsoluteRead();
  template <Binary Op, Register Index>                  void instructionAbsoluteIndexedRead();
  template <Binary Op>                                  void instructionIndirectXRead();
  template <Binary Op>                                  void instructionIndexedIndirectRead();
  template <Binary Op>                                  void instructionIndirectIndexedRead();
                                                        void instructionIndirectXIncrementRead();

  template <Register Source>                            void instructionDirectWrite();
  template <Register Source, Register Index>            void instructionDirectIndexedWrite();
  template <Register Source>                            void instructionAbsoluteWrite();
  template <Register Index>                             void instructionAbsoluteIndexedWrite();
                                                        void instructionIndirectXWrite();
                                                        void instructionIndexedIndirectWrite();
                                                        void instructionIndirectIndexedWrite();
                                                        void instructionIndirectXIncrementWrite();

  template <Unary Op, Register Target>                  void instructionImpliedModify();
  template <Unary Op>                                   void instructionDirectModify();
  template <Unary Op>                                   void instructionDirectIndexedModify();
  template <Unary Op>                                   void instructionAbsoluteModify();

  template <Binary Op>                                  void instructionDirectDirectModify();
                                                        void instructionDirectDirectCompare();
                                                        void instructionDirectDirectWrite();
  template <Binary Op>                                  void instructionDirectImmediateModify();
                                                        void instructionDirectImmediateCompare();
                                                        void instructionDirectImmediateWrite();
  template <Binary Op>                                  void instructionIndirectXWriteIndirectY();
                                                        void instructionIndirectXCompareIndirectY();

  template <Word Op>                                    void instructionDirectReadWord();
                                                        void instructionDirectCompareWord();
                                                        void instructionDirectWriteWord();
  template <int Step>                                   void instructionDirectModifyWord();

  template <uint Bit, bool Level>                       void instructionAbsoluteBitSet();
  template <BitMode Mode>                               void instructionAbsoluteBitModify();
  template <bool Set>                                   void instructionTestSetBitsAbsolute();

                                                        void instructionBranch(bool taken);
  template <uint Bit, bool Level>                       void instructionBranchBit();
                                                        void instructionBranchNotDirect();
                                                        void instructionBranchNotDirectIndexed();
                                                        void instructionBranchNotDirectDecrement();
                                                        void instructionBranchNotYDecrement();

                                                        void instructionJumpAbsolute();
                                                        void instructionJumpIndirectX();
                                                        void instructionCallAbsolute();
                                                        void instructionCallPage();
                                                        void instructionCallTable(uint entry);
                                                        void instructionBreak();
                                                        void instructionReturnSubroutine();
                                                        void instructionReturnInterrupt();

                                                        void instructionPush(uint8 data);
  template <Register Target>                            void instructionPull();
                                                        void instructionPullP();
  template <Register From, Register To>                 void instructionTransfer();
  template <Flag Target, bool Level>                    void instructionFlagSet();
                                                        void instructionComplementCarry();
                                                        void instructionOverflowClear();
                                                        void instructionNoOperation();
                                                        void instructionMultiply();
                                                        void instructionDivide();
                                                        void instructionExchangeNibble();
                                                        void instructionDecimalAdjustAdd();
                                                        void instructionDecimalAdjustSub();
  // clang-format on

  void halt(bool& flag);

  // polling.cpp
  struct Reader {
    Binary op = nullptr;
    Register target = nullptr;
  };
  static Reader pollReader(uint8 opcode);
};

}  // namespace Processor
