// GSU, the processor of the SuperFX: sixteen 16-bit registers and one-byte opcodes, whose operands and
// variants are chosen by prefix opcodes. One byte is always prefetched, so every jump has a delay slot.
// The owner fetches opcodes and runs the caches and buffers, whose state lies here; the core itself spends
// time only on multiplying.
#pragma once

#include <bit>

#include "kesl/string.hpp"
#include "processor/gsu/registers.hpp"
#include "processor/processor.hpp"

namespace Processor {

struct GSU {
  static constexpr uint TextLength = 20;

  struct InstructionCache {
    // A byte of a valid line as a stretch of fetches takes it: with the number of prefixes, if more than one,
    // that follow one another from there in its line when the prefix is clear, and what they then select.
    struct Fetch {
      uint8 opcode = 0;
      uint8 prefixes = 0;
      GsuPrefix selects;
    };

    static constexpr uint Size = 512;
    static constexpr uint LineSize = 16;

    static constexpr uint Lines = Size / LineSize;

    bool valid(uint line) const { return validLines >> line & 1; }
    // The lines from `line` on that are valid, up to the first that is not.
    uint validRun(uint line) const { return std::countr_one(validLines >> line); }

    void serialize(serializer& s) {
      bool valid[Lines];
      for (uint line = 0; line < Lines; line++) valid[line] = this->valid(line);
      s(bytes, valid);
      validLines = 0;
      for (uint line = 0; line < Lines; line++) validLines |= uint32(valid[line]) << line;
    }

    uint8 bytes[Size] = {};
    uint32 validLines = 0;     // one bit a line
    Fetch fetches[Size] = {};  // derived from the bytes of valid lines, and so not part of a state
  };

  // Eight pixels on their way to one row of one character. The rightmost is bit 0 and `pixels[0]`.
  struct PixelCache {
    void serialize(serializer& s) { s(offset, pendingMask, pixels); }

    uint16 offset = 0;  // y << 5 | x >> 3
    uint8 pendingMask = 0;
    uint8 pixels[8] = {};
  };

  virtual void step(uint clocks) = 0;
  // After a STOP: raises the interrupt that announces it, unless CFGR masks it.
  virtual void stop() = 0;
  // The value that COLR takes when it is loaded with `source`.
  virtual uint8 color(uint8 source) = 0;
  virtual void plot(uint8 x, uint8 y) = 0;
  virtual uint8 rpix(uint8 x, uint8 y) = 0;
  // Takes the prefetched byte as an operand and fetches the next.
  virtual uint8 pipe() = 0;
  virtual void syncROMBuffer() = 0;
  virtual uint8 readROMBuffer() = 0;
  virtual void syncRAMBuffer() = 0;
  virtual uint8 readRAMBuffer(uint16 address) = 0;
  virtual void writeRAMBuffer(uint16 address, uint8 data) = 0;
  virtual void flushCache() = 0;
  virtual uint8 read(uint24 address, uint8 data) = 0;
  virtual void write(uint24 address, uint8 data) = 0;

  // Leaves the buffers and caches to the owner.
  void power();
  // Expects the byte after the opcode in the pipeline, and its address in R15. Returns false after a prefix
  // that only selects registers or a mode: such a prefix writes no register and cannot stop the program.
  bool instruction(uint8 opcode);
  // Marks a line of the cache valid, once its bytes are all there.
  void validateCacheLine(uint line);
  void serialize(serializer&);

  // The opcode in the pipeline, in the current ALT mode, as `TextLength` characters and a terminator.
  void disassembleOpcode(char* output);
  // The same opcode in a given mode, unpadded and appended to the text in `output`.
  void disassembleALT0(char* output) { disassemble(0, output); }
  void disassembleALT1(char* output) { disassemble(1, output); }
  void disassembleALT2(char* output) { disassemble(2, output); }
  void disassembleALT3(char* output) { disassemble(3, output); }

  uint8 pipeline = 0;
  uint16 ramAddress = 0;  // of the latest load or store, where SBK stores back
  GsuRegister r[16];
  GsuStatus sfr;
  uint7 pbr;       // program bank
  uint7 rombr;     // bank of the ROM buffer
  uint1 rambr;     // bank of loads and stores
  uint16 cbr = 0;  // the address that the instruction cache begins at
  uint8 scbr = 0;  // screen base, in KiB
  GsuScreenMode scmr;
  uint8 colr = 0;
  GsuPlotOptions por;
  bool bramr = false;  // backup RAM enable, which no board connects
  uint8 vcr = 0;       // version
  GsuConfiguration cfgr;
  bool clsr = false;  // 21 MHz rather than 10.7

  // A buffer's access is complete when its clocks have run out.
  uint romBufferClocks = 0;
  uint8 romBufferData = 0;
  uint ramBufferClocks = 0;
  uint16 ramBufferAddress = 0;
  uint8 ramBufferData = 0;

  GsuPrefix prefix;

  InstructionCache cache;
  PixelCache pixelCache[2];  // primary, secondary

protected:
  ~GSU() = default;

  // The clocks of one internal cycle.
  uint cycleClocks() const { return clsr ? 1 : 2; }

private:
  static constexpr uint8 NOP = 0x01;
  static constexpr uint8 Version = 4;
  static constexpr uint16 CacheBaseMask = 0xfff0;

  // instructions.cpp
  uint16 src() const { return r[prefix.source]; }
  GsuRegister& dst() { return r[prefix.destination]; }
  uint16 operand(uint n) const { return prefix.alt2 ? n : r[n].value; }
  void resetPrefix();
  bool selects(uint8 opcode) const;
  void findPrefixRuns(uint line);
  void setSignAndZero(uint16 value);
  void finish(uint16 result);
  void finishShift(uint16 result, bool carry);
  void finishByte(uint8 result);
  uint16 pipeWord();
  void storeWord(uint16 data);
  void transferDirect(uint n, uint16 address);

  void instructionSTOP();
  void instructionNOP();
  void instructionCACHE();
  void instructionLSR();
  void instructionROL();
  void instructionBranch(bool taken);
  bool instructionTO_MOVE(uint n);
  bool instructionWITH(uint n);
  void instructionStore(uint n);
  void instructionLOOP();
  bool instructionALT1();
  bool instructionALT2();
  bool instructionALT3();
  void instructionLoad(uint n);
  void instructionPLOT_RPIX();
  void instructionSWAP();
  void instructionCOLOR_CMODE();
  void instructionNOT();
  void instructionADD_ADC(uint n);
  void instructionSUB_SBC_CMP(uint n);
  void instructionMERGE();
  void instructionAND_BIC(uint n);
  void instructionMULT_UMULT(uint n);
  void instructionSBK();
  void instructionLINK(uint n);
  void instructionSEX();
  void instructionASR_DIV2();
  void instructionROR();
  void instructionJMP_LJMP(uint n);
  void instructionLOB();
  void instructionFMULT_LMULT();
  void instructionIBT_LMS_SMS(uint n);
  bool instructionFROM_MOVES(uint n);
  void instructionHIB();
  void instructionOR_XOR(uint n);
  void instructionINC(uint n);
  void instructionGETC_RAMB_ROMB();
  void instructionDEC(uint n);
  void instructionGETB();
  void instructionIWT_LM_SM(uint n);

  // disassembler.cpp
  void disassemble(uint alt, char* output);
  string disassembleOperand(char kind);
};

}  // namespace Processor
