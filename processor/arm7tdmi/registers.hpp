// The ARM7TDMI's register file: sixteen registers and the CPSR, with the banks that the five exception
// modes put in place of the upper ones.
#pragma once

#include <algorithm>
#include <iterator>

#include "processor/processor.hpp"

namespace Processor {

// A program status register. Bits 8-27 of its word form do not exist.
struct PSR {
  // MSR can write any five bits. A value that names no mode uses the main registers and has no SPSR.
  enum Mode : uint {
    User = 0x10,
    FIQ = 0x11,
    IRQ = 0x12,
    Supervisor = 0x13,
    Abort = 0x17,
    Undefined = 0x1b,
    System = 0x1f,
  };

  uint32 word() const { return mode | t << 5 | f << 6 | i << 7 | v << 28 | c << 29 | z << 30 | n << 31; }

  void setControl(uint32 word) {
    mode = word;
    t = bit(word, 5);
    f = bit(word, 6);
    i = bit(word, 7);
  }

  void setFlags(uint32 word) {
    v = bit(word, 28);
    c = bit(word, 29);
    z = bit(word, 30);
    n = bit(word, 31);
  }

  void serialize(serializer& s) { s(mode, t, f, i, v, c, z, n); }
  bool operator==(const PSR&) const = default;

  uint5 mode;
  bool t = false;  // Thumb state
  bool f = false;  // FIQ disabled
  bool i = false;  // IRQ disabled
  bool v = false;
  bool c = false;
  bool z = false;
  bool n = false;
};

// The registers of the current mode lie in one flat array, so that an instruction finds each of its
// operands with a single load. A mode change swaps the banked ones: the new mode's copies come into the
// array and the main copies they displace wait in that mode's bank. Every change of mode goes through
// `setMode`; the banks are seen in their own layout, each holding its mode's copies and `r` the main ones,
// only through `banked`, which is how a state is saved and loaded.
struct ArmRegisters {
  enum : uint { SP = 13, LR = 14, PC = 15 };

  // One mode's own copies of the registers from First to r14.
  template <uint First>
  struct Bank {
    uint32& operator[](uint n) { return r[n - First]; }
    void serialize(serializer& s) { s(r, spsr); }
    bool operator==(const Bank&) const = default;

    uint32 r[PC - First] = {};
    PSR spsr;
  };

  // Register n as the current mode sees it.
  uint32& operator[](uint n) { return r[n]; }

  // Null in a mode that has none.
  PSR* spsr() {
    if (cpsr.mode == PSR::FIQ) return &fiq.spsr;
    auto* bank = smallBank(cpsr.mode);
    return bank ? &bank->spsr : nullptr;
  }

  void setMode(uint5 mode) {
    if (mode == cpsr.mode) return;
    exchangeBank(cpsr.mode);
    cpsr.mode = mode;
    exchangeBank(mode);
  }

  // Lets `visit` see and change every register in the banks' layout, the mode included.
  void banked(auto&& visit) {
    exchangeBank(cpsr.mode);
    visit();
    exchangeBank(cpsr.mode);
  }

  void serialize(serializer& s) {
    banked([&] { s(r, cpsr, fiq, irq, supervisor, abort, undefined); });
  }
  bool operator==(const ArmRegisters&) const = default;

  uint32 r[16] = {};
  PSR cpsr;
  Bank<8> fiq;
  Bank<SP> irq, supervisor, abort, undefined;

private:
  Bank<SP>* smallBank(uint mode) {
    switch (mode) {
    case PSR::IRQ: return &irq;
    case PSR::Supervisor: return &supervisor;
    case PSR::Abort: return &abort;
    case PSR::Undefined: return &undefined;
    default: return nullptr;
    }
  }

  // Between the flat array and the mode's bank, in either direction.
  void exchangeBank(uint mode) {
    if (mode == PSR::FIQ) {
      std::swap_ranges(std::begin(fiq.r), std::end(fiq.r), &r[8]);
    } else if (auto* bank = smallBank(mode)) {
      std::swap_ranges(std::begin(bank->r), std::end(bank->r), &r[SP]);
    }
  }
};

}  // namespace Processor
