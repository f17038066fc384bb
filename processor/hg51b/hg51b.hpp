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
  // Runs one instruction of the program that starts at `base`, unless the core is halted.
  void exec(uint24 base);
  // The same, for an owner that has the word at `pc` to hand.
  void execute(uint16 opcode);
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
  uint24* storedRegister(uint8 number);
  uint24 inPage(uint8 offset) const { return (regs.pc & 0xffff00) | offset; }
  void push();
  void pull();

  // instructions.cpp
  void instruction();
  uint8 immediate() const { return byte(regs.opcode, 0); }
  uint32 sa() const;
  uint32 ri();
  uint24 np() const;
  uint24 ramOperand();

  void jump(bool condition);
  void skip(bool flag);
  uint32 add(uint32 x, uint32 y);
  uint32 subtract(uint32 x, uint32 y);
  uint32 test(uint32 result);
  uint32 rotate(uint32 count) const;
  void multiply();
  void readBus();
  void readRAM(uint lane);
  void writeRAM(uint lane);
  void swap();
  void unknown();
};

}  // namespace Processor
