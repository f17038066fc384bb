// An ARM7TDMI with 64 KiB of flat, mirrored memory and a log of its cycles, and the tables of cases that
// the build assembles.
#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "processor/arm7tdmi/arm7tdmi.hpp"
#include "tests/support/images.hpp"

namespace Tests {

using namespace Processor;

// Memory accesses that the core makes through get and set are noted in cycles as text. The helpers
// place and poke write memory directly and leave no trace there, so a test can set up its program
// first and still compare the log from its first cycle.
struct Board final : ARM7TDMI {
  Board() { power(); }

  void step(uint) override { ADD_FAILURE() << "the core leaves time to its owner"; }
  void sleep(uint cycles) override {
    while (cycles--) note("i");
  }

  uint32 get(uint mode, uint32 address) override {
    // The access is noted before it happens. Reads with the Prefetch bit are dropped unless
    // logFetches is set, so by default the log holds data and internal cycles.
    if (logging && (logFetches || !(mode & Prefetch))) note(describe(mode, address));
    return readLittle(at(mode, address), size(mode));
  }

  void set(uint mode, uint32 address, uint32 word) override {
    if (logging) note({describe(mode, address), "=", hex(word)});
    writeLittle(at(mode, address), size(mode), word);
  }

  // A plain copy that neither aligns nor wraps: address plus size must not pass 0x10000. By
  // contrast, poke goes through at, which does both.
  void place(uint32 address, const Bytes& bytes) { std::ranges::copy(bytes, &memory[address]); }
  void poke(uint32 address, uint32 word) { writeLittle(at(Word, address), 4, word); }

  void run(uint steps) {
    while (steps--) instruction();
  }

  Bytes memory = Bytes(0x10000);
  std::string cycles;
  bool logging = true;
  bool logFetches = false;

private:
  static uint size(uint mode) { return mode & Word ? 4 : mode & Half ? 2 : 1; }
  // Negating the size gives the alignment mask: a word at 0x12003 is masked with -4 to 0x12000,
  // and the cut to 16 bits mirrors it to 0x2000.
  uint8* at(uint mode, uint32 address) { return &memory[uint16(address & -size(mode))]; }

  static string describe(uint mode, uint32 address) {
    string text;
    // Bits 0 to 8 of the mode pick the letters in this order, so the expected logs depend on the
    // numbering of the mode bits.
    for (uint index = 0; index < 9; index++) {
      if (bit(mode, index)) text.append("NSPbhwLT-"[index]);
    }
    return {text, ":", hex(address)};
  }

  void note(const string& cycle) {
    if (logging) cycles.append(cycles.empty() ? "" : " ").append(cycle.data());
  }
};

inline Bytes armProgram(const std::string& name) { return built("programs/arm/" + name + ".bin"); }

// A row as case.inc lays it out.
struct Case {
  static constexpr uint32 Address = 0x1000;

  bool thumb;
  Bytes code;
  std::string source, first, second, third;
};

inline std::vector<Case> cases(const std::string& name) {
  Bytes table = armProgram(name);
  std::vector<Case> rows;
  // Rows start at multiples of four: if the last text ends at 0x2d, the next row is read from
  // 0x30.
  for (size_t offset = 0; offset < table.size(); offset = (offset + 3) & ~3) {
    Case& row = rows.emplace_back();
    // Byte 0 is the Thumb flag, bytes 1 to 3 are skipped, and bytes 4 to 15 are the code. Four
    // texts follow, each ended by a zero byte.
    row.thumb = table[offset];
    row.code.assign(&table[offset + 4], &table[offset + 16]);
    offset += 16;
    for (std::string* text : {&row.source, &row.first, &row.second, &row.third}) {
      *text = reinterpret_cast<const char*>(&table[offset]);
      offset += text->size() + 1;
    }
  }
  return rows;
}

}  // namespace Tests
