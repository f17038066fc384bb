// An SPC700 over flat memory that writes down its bus cycles.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "processor/spc700/spc700.hpp"
#include "tests/support/bytes.hpp"

namespace Tests {

using namespace Processor;

// The bits of the status word.
enum : uint8 { C = 0x01, Z = 0x02, I = 0x04, H = 0x08, B = 0x10, P = 0x20, V = 0x40, N = 0x80 };

struct Bench final : SPC700 {
  static constexpr uint16 Origin = 0x0400;

  Bench() { power(); }

  // Runs one instruction.
  void run(const Bytes& code, uint16 address = Origin) {
    r.pc = address;
    for (uint8 data : code) memory[address++] = data;
    cycles.clear();
    instruction();
  }

  // The last instruction's cycles: "r0012" reads, "w0012=34" writes and "i0012" reads idly.
  std::string trace() const {
    string text;
    for (auto [kind, address, data] : cycles) {
      text.append(text ? " " : "", kind);
      text.append(hex(address, 4));
      if (kind == 'w') text.append("=", hex(data, 2));
    }
    return text.data();
  }

  void idle(uint16 address) override { cycles.push_back({'i', address, 0}); }

  uint8 read(uint16 address) override {
    cycles.push_back({'r', address, 0});
    return memory[address];
  }

  void write(uint16 address, uint8 data) override {
    cycles.push_back({'w', address, data});
    memory[address] = data;
  }

  bool synchronizing() override { return cycles.size() >= patience; }
  uint8 readDisassembler(uint16 address) override { return memory[address]; }

  struct Cycle {
    char kind;
    uint16 address;
    uint8 data;
  };

  std::array<uint8, 0x10000> memory{};
  std::vector<Cycle> cycles;
  uint patience = 3;  // cycles until a halted core is wanted back
};

}  // namespace Tests
