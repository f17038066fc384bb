// NEC uPD7725 and uPD96050: fixed-point DSPs with two 16-bit accumulators and a multiplier whose product
// is ready for the next instruction. The two differ only in the sizes of their memories.
// All of those are on the chip, so there are no bus hooks: the owner fills them, runs an instruction a
// clock and passes on the host's accesses. Nothing is wired to the serial port or the interrupt input.
#pragma once

#include <array>

#include "kesl/string.hpp"
#include "processor/processor.hpp"
#include "processor/upd96050/opcode.hpp"

namespace Processor {

struct uPD96050 {
  enum class Revision : uint { uPD7725, uPD96050 };

  struct Flag {
    void serialize(serializer& s) { s(ov0, ov1, z, c, s0, s1); }
    bool operator==(const Flag&) const = default;

    bool ov0 = false;  // the last operation overflowed
    bool ov1 = false;  // a series of additions has overflowed, and not come back into range
    bool z = false;
    bool c = false;   // carry or borrow
    bool s0 = false;  // sign
    bool s1 = false;  // sign, held while `ov1` is set
  };

  struct Status {
    uint16 value() const;
    void assign(uint16 data);
    void serialize(serializer& s) { s(p0, p1, ei, sic, soc, drc, dma, drs, usf0, usf1, rqm, siack, soack); }
    bool operator==(const Status&) const = default;

    bool p0 = false, p1 = false;    // output pins
    bool ei = false;                // interrupt enable
    bool sic = false, soc = false;  // serial word lengths
    bool drc = false;               // the host moves `dr` as one byte, not two
    bool dma = false;
    bool drs = false;                   // the first of two bytes has been moved
    bool usf0 = false, usf1 = false;    // for the firmware's own use
    bool rqm = false;                   // the host is asked to read or write `dr`
    bool siack = false, soack = false;  // serial handshakes, seen only by jumps
  };

  struct Registers {
    void serialize(serializer& s) { s(stack, pc, rp, dp, sp, si, so, k, l, m, n, a, b, tr, trb, dr, sr); }
    bool operator==(const Registers&) const = default;

    std::array<uint16, 16> stack{};
    VariadicNatural pc;
    VariadicNatural rp;  // into the data ROM
    VariadicNatural dp;  // into the data RAM
    uint4 sp;
    uint16 si = 0, so = 0;   // serial input and output
    uint16 k = 0, l = 0;     // the multiplier's inputs
    uint16 m = 0, n = 0;     // twice their product, high and low
    uint16 a = 0, b = 0;     // accumulators
    uint16 tr = 0, trb = 0;  // temporaries
    uint16 dr = 0;           // shared with the host
    Status sr;
  };

  uPD96050() { power(); }

  // Takes up `revision` and clears the registers. The memories keep their contents.
  void power();
  void exec();
  // As `count` calls of `exec`, with no access by the host between them.
  void run(uint count);
  void serialize(serializer& s) { s(dataRAM, regs, flagA, flagB); }
  string disassemble(uint14 address) const;

  // The host's ports.
  uint8 readSR() const { return byte(regs.sr.value(), 1); }
  void writeSR(uint8) {}
  uint8 readDR();
  void writeDR(uint8 data);
  uint8 readDP(uint12 address) const { return byte(dataRAM[address >> 1], address & 1); }
  void writeDP(uint12 address, uint8 data) { setByte(dataRAM[address >> 1], address & 1, data); }

  // How many words of each memory the firmware of this revision reaches.
  uint programWords() const { return revision == Revision::uPD7725 ? 2048 : 16384; }
  uint dataROMWords() const { return revision == Revision::uPD7725 ? 1024 : 2048; }
  uint dataRAMWords() const { return revision == Revision::uPD7725 ? 256 : 2048; }

  Revision revision = Revision::uPD7725;
  std::array<uint24, 16384> programROM{};
  std::array<uint16, 2048> dataROM{};
  std::array<uint16, 2048> dataRAM{};
  Registers regs;
  Flag flagA;
  Flag flagB;

private:
  // An instruction taken apart once, kept beside the word it was taken from. A word that no longer matches
  // (the owner has loaded new firmware) is taken apart again, so the program ROM may change at any time.
  struct Instruction {
    using Handler = void (*)(uPD96050&, const Instruction&);

    Handler handler = nullptr;
    uint32 word = ~0u;  // matches no 24-bit word, so every slot starts out unread
    uint16 value = 0;   // where a jump leads, or the immediate of a load
    NecOpcode::Source src{};
    NecOpcode::Destination dst{};
    NecOpcode::Operand pselect{};
    NecOpcode::Dpl dpl{};
    uint8 dphm = 0;        // in place, over bits 4-7 of `dp`
    bool stepsDP = false;  // a move into `dp` wins over the step
    bool stepsRP = false;  // and one into `rp` over the decrement
  };

  // upd96050.cpp
  uint nextHostByte();

  // instructions.cpp
  uint skipWaiting(uint count);
  const Instruction& fetch();
  void decode(uint address);
  // Each handler has the steps it takes inlined, with its constant fields folded in.
  template <NecOpcode::Alu Operation, bool OnB, bool Returns>
  [[gnu::flatten]] static void operation(uPD96050&, const Instruction&);
  template <uint Brch>
  [[gnu::flatten]] static void branch(uPD96050&, const Instruction&);
  static void jumpSO(uPD96050&, const Instruction&);
  static void jump(uPD96050&, const Instruction&);
  static void call(uPD96050&, const Instruction&);
  static void none(uPD96050&, const Instruction&);
  [[gnu::flatten]] static void load(uPD96050&, const Instruction&);
  void execLD(NecOpcode::Destination, uint16 id);
  uint16 source(NecOpcode::Source);
  uint16 operand(NecOpcode::Operand, uint16 idb) const;
  void multiply(uint16 k, uint16 l);
  void modifyDP(NecOpcode::Dpl, uint8 dphm);
  bool condition(uint brch) const;

  std::array<Instruction, 16384> program;
};

}  // namespace Processor
