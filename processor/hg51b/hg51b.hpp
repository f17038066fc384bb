// Hitachi HG51B: the 24-bit processor of the Cx4, with 16-bit instructions in pages of 256.
// It holds a data RAM and a ROM of constants; its program and all else lie on its owner's bus.
// The owner charges the time. The real chip's program cache and bus wait states are not modelled, and
// opcodes whose effect is not known halt the core.
#pragma once

#include <array>

#include "processor/processor.hpp"

namespace Processor {

struct HG51B {
  struct Registers {
    std::array<uint24, 8> stack{};  // the latest return address first
    uint16 opcode = 0;
    bool halt = false;
    uint24 pc;     // in words: the page, then the offset within it
    uint16 p = 0;  // the page of far jumps
    bool n = false;
    bool z = false;
    bool c = false;
    uint24 a;
    uint24 productHigh;
    uint24 productLow;
    uint24 busData;
    uint24 romData;
    uint24 ramData;
    uint24 busAddress;
    uint24 ramAddress;
    std::array<uint24, 16> gpr{};
  };

  virtual uint8 read(uint24 address) = 0;
  virtual void write(uint24 address, uint8 data) = 0;

  void power();
  // Runs one instruction of the program that starts at `base`, unless the core is halted. Answers whether the
  // core runs on in the same page.
  bool exec(uint24 base);
  // Runs the page that the core is in, from its 256 words at `words`, for at most `clocks` instructions and
  // until the core halts or leaves the page. Answers how many of the clocks are left.
  uint runPage(const uint8* words, uint clocks);
  void serialize(serializer&);

  // Registers by the numbers that instructions give them.
  uint24 registerRead(uint8 number);
  void registerWrite(uint8 number, uint24 value);

  std::array<uint24, 1024> dataROM{};
  std::array<uint8, 3072> dataRAM{};
  Registers regs;

protected:
  ~HG51B() = default;

private:
  // hg51b.cpp
  bool execute(uint16 opcode);
  uint24* storedRegister(uint8 number);
  uint24 inPage(uint8 offset) const { return (regs.pc & 0xffff00) | offset; }
  void push();
  void pull();

  // instructions.cpp
  using Instruction = bool (*)(HG51B&, uint8 low);
  static const std::array<Instruction, 256> Instructions;  // by high byte
  // Answers false when the core halts.
  template <uint High>
  bool instruction(uint8 low);
  template <uint High>
  static bool staysInPage(HG51B&, uint8 low);
  uint32 sa(uint op) const;
  uint24 ri(uint op);
  uint24 np(uint op) const;
  uint24 ramOperand(uint op);

  void jump(uint op, bool condition);
  void skip(uint op, bool flag);
  uint32 add(uint32 x, uint32 y);
  uint32 subtract(uint32 x, uint32 y);
  uint32 test(uint32 result);
  uint32 rotate(uint32 count) const;
  void multiply(uint op);
  void readBus();
  void readRAM(uint op, uint lane);
  void writeRAM(uint op, uint lane);
  void swap(uint8 number);
  bool unknown(uint op);
};

}  // namespace Processor
