// A GSU with one flat bank of code, no caches, and a log of the hooks that it calls; and the tables of cases
// that the build assembles.
#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "processor/gsu/gsu.hpp"
#include "tests/support/images.hpp"

namespace Tests {

using namespace Processor;

struct Bench final : GSU {
  static constexpr uint16 Origin = 0x1000;

  // With the first opcode in the pipeline. The rest of the bank is STOP.
  explicit Bench(const Bytes& program = {}) {
    power();
    std::ranges::copy(program, &code[Origin]);
    pipeline = code[Origin];
    // R15 points past the opcode that already waits in the pipeline.
    r[15] = Origin + 1;
  }

  // The next byte is fetched before the opcode runs, so after a jump the byte behind it still
  // executes. R15 moves on by one unless the instruction has written it, which the modified flag
  // tells.
  void execute() {
    uint8 opcode = std::exchange(pipeline, code[r[15]]);
    r[15].modified = false;
    instruction(opcode);
    if (!r[15].modified) r[15] = r[15] + 1;
  }

  void step(uint clocks) override { log.append(" step:", hex(clocks)); }
  void stop() override { log.append(" stop"); }
  uint8 color(uint8 data) override { return ~data; }
  void plot(uint8 x, uint8 y) override { log.append(" plot:", hex(x), ",", hex(y)); }
  uint8 rpix(uint8 x, uint8 y) override { return x + y; }
  // Hands an instruction its operand byte and refills the pipeline. It changes value directly and
  // leaves the modified flag alone, so execute still adds its final step.
  uint8 pipe() override { return std::exchange(pipeline, code[++r[15].value]); }
  void syncROMBuffer() override { log.append(" syncROM:", hex(rombr)); }
  void syncRAMBuffer() override { log.append(" syncRAM:", hex(rambr)); }
  void flushCache() override { log.append(" flush"); }
  void write(uint24, uint8) override { ADD_FAILURE() << "the core stores through the RAM buffer"; }

  void writeRAMBuffer(uint16 address, uint8 data) override {
    log.append(" write:", hex(address), "=", hex(data));
  }

  uint8 readROMBuffer() override {
    log.append(" rom");
    return 0x9c;
  }

  uint8 readRAMBuffer(uint16 address) override {
    log.append(" read:", hex(address));
    return address;
  }

  uint8 read(uint24 address, uint8) override {
    log.append(" bus:", hex(address));
    // The bank takes no part in the lookup; it can be seen in the log alone.
    return code[uint16(address)];
  }

  Bytes code = Bytes(0x10000);
  string log;
};

struct Case {
  Bytes code;
  std::string before;
  std::string after;
};

// The values index the tables, so they must follow the order of the image.
enum Table { Execution, Disassembly };

inline std::vector<Case> cases(Table table) {
  Bytes image = program("processor/gsu/cases");
  std::vector<Case> tables[2];
  const uint8* next = image.data();
  auto text = [&] {
    std::string result = reinterpret_cast<const char*>(next);
    next += result.size() + 1;
    return result;
  };
  // Both tables lie one after the other, each ended by a zero where a row's code size would stand.
  for (auto& rows : tables) {
    while (uint size = *next++) {
      next += size;
      // Elements of a braced list are evaluated from left to right: the code is copied before text
      // moves next, and the two texts are read in their stored order.
      rows.push_back({{next - size, next}, text(), text()});
    }
  }
  // An empty table would let a test that loops over its rows pass without checking anything.
  EXPECT_FALSE(tables[table].empty());
  return tables[table];
}

}  // namespace Tests
