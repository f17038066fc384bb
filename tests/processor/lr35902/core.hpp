// An LR35902 on 64 KiB of plain memory, which notes each machine cycle as R, W or I.
#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "processor/lr35902/lr35902.hpp"

namespace Tests {

using namespace Processor;

struct Core final : LR35902 {
  static constexpr uint16 Origin = 0x0100;

  void idle() override { cycles += 'I'; }

  uint8 read(uint16 address) override {
    cycles += 'R';
    return memory[address];
  }

  void write(uint16 address, uint8 data) override {
    cycles += 'W';
    memory[address] = data;
  }

  void idleIncrement(uint16) override { idle(); }
  uint8 readIncrement(uint16 address) override { return read(address); }
  bool interruptPending() override { return pending; }

  bool stop() override { return switchesSpeed; }
  uint8 readDebugger(uint16 address) override { return memory[address]; }

  void place(uint16 address, std::initializer_list<uint> bytes) {
    for (uint data : bytes) memory[address++] = data;
  }

  void execute(std::initializer_list<uint> bytes) {
    place(r.PC = Origin, bytes);
    cycles.clear();
    instruction();
  }

  // The operand with this three-bit code in an opcode.
  uint8& at(uint code) {
    uint8* operands[] = {&r.BC.high, &r.BC.low, &r.DE.high,    &r.DE.low,
                         &r.HL.high, &r.HL.low, &memory[r.HL], &r.AF.high};
    return *operands[code];
  }

  std::array<uint8, 0x10000> memory{};
  std::string cycles;
  bool switchesSpeed = false;
  bool pending = false;
};

}  // namespace Tests
