// A 65816 over flat memory, which writes down every hook call.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "processor/wdc65816/wdc65816.hpp"
#include "tests/support/bytes.hpp"

namespace Tests {

// Bits of the status byte.
enum : uint8 { C = 0x01, Z = 0x02, I = 0x04, D = 0x08, X8 = 0x10, M8 = 0x20, V = 0x40, N = 0x80 };

// The registers that a test cares to name. The program lies at `pc`.
struct State {
  bool e = false;
  uint8 p = 0;
  uint32 pc = 0x128000;
  uint16 a = 0, x = 0, y = 0, s = 0x01f0, d = 0;
  uint8 b = 0x7e;

  bool operator==(const State&) const = default;

  friend void PrintTo(const State& state, std::ostream* out) {
    *out << std::hex << "e=" << state.e << " p=" << +state.p << " pc=" << state.pc << " a=" << state.a
         << " x=" << state.x << " y=" << state.y << " s=" << state.s << " d=" << state.d << " b=" << +state.b;
  }
};

struct Bench final : Processor::WDC65816 {
  explicit Bench(const State& state = {}, const Bytes& program = {}) {
    r.e = state.e, r.pc = state.pc, r.a = state.a, r.x = state.x, r.y = state.y;
    r.s = state.s, r.d = state.d, r.b = state.b;
    r.p = state.p | (state.e ? M8 | X8 : 0);
    place(state.pc, program);
  }

  // Bytes wrap within their bank, as a program does.
  void place(uint32 address, const Bytes& bytes) {
    for (uint16 offset = address; uint8 data : bytes) memory[(address & 0xff0000) | offset++] = data;
  }

  // Emulation mode's forced width flags are left out, as they are in the tests' own states.
  State state() const {
    uint8 status = r.e ? r.p ^ (M8 | X8) : r.p;
    return {r.e, status, r.pc, r.a, r.x, r.y, r.s, r.d, r.b};
  }

  // "p" is a read at the program counter, "i" an idle cycle and "|" the interrupt poll; other reads show
  // their address, and writes their address and data.
  std::string log() const {
    std::string text;
    for (auto& call : calls) text += (text.empty() ? "" : " ") + call;
    return text;
  }

  void idle() override { calls.push_back("i"); }

  uint8 read(uint24 address) override {
    calls.push_back(address == r.pc ? "p" : hex("%06x", address));
    return memory[address];
  }

  void write(uint24 address, uint8 data) override {
    calls.push_back(hex("%06x", address) + hex("=%02x", data));
    memory[address] = data;
  }

  // With `runs`, consecutive reads are taken as one, and written down as the reads that it stands for.
  const uint8* readRun(uint24 address, uint count) override {
    if (!runs) return nullptr;
    for (uint index = 0; index < count; index++) {
      calls.push_back(address == r.pc ? "p" : hex("%06x", address + index));
      run.at(index) = memory[address + index];
    }
    return run.data();
  }

  void lastCycle() override {
    calls.push_back("|");
    if (onPoll) onPoll();
  }

  bool interruptPending() const override { return pending; }
  bool synchronizing() override { return saving; }
  uint8 readDisassembler(uint24 address) override { return memory[address]; }

  static std::string hex(const char* format, uint32 value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
  }

  std::map<uint32, uint8> memory;
  std::vector<std::string> calls;
  std::function<void()> onPoll;
  bool pending = false;
  bool saving = false;
  bool runs = false;
  std::array<uint8, 4> run{};
};

}  // namespace Tests
