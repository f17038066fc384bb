// The GSU's registers that are more than a number: the general registers, which remember being written, and
// the status and configuration registers, which are kept field by field.
#pragma once

#include <bit>

#include "processor/processor.hpp"

namespace Processor {

// Writing R14 starts a ROM read and writing R15 is a jump, whichever instruction does it.
struct GsuRegister {
  operator uint16() const { return value; }

  uint16 operator=(uint16 source) {
    modified = true;
    return value = source;
  }

  uint16 operator=(const GsuRegister& source) { return *this = source.value; }

  void serialize(serializer& s) { s(value, modified); }

  uint16 value = 0;
  bool modified = false;
};

// What the prefixes have chosen, until an instruction other than a branch uses it up. ALT1, ALT2 and B are
// bits of SFR; they lie with the registers chosen, and fill a word with no padding, so that one store clears
// the lot.
struct alignas(8) GsuPrefix {
  uint alt() const { return alt2 << 1 | alt1; }
  bool clear() const { return !std::bit_cast<uint64>(*this); }

  bool alt1 = false;
  bool alt2 = false;
  bool b = false;  // after WITH: TO and FROM are moves
  uint8 source = 0;
  uint8 destination = 0;
  uint8 unused[3] = {};
};

// SFR, less the prefix's bits, which it shows.
struct GsuStatus {
  uint16 word(const GsuPrefix& prefix) const {
    return inert | z() << 1 | cy << 2 | s() << 3 | ov << 4 | g << 5 | r << 6 | prefix.alt1 << 8 |
           prefix.alt2 << 9 | prefix.b << 12 | irq << 15;
  }

  void assign(uint16 data, GsuPrefix& prefix) {
    setSignAndZero(bit(data, 3), bit(data, 1));
    cy = bit(data, 2);
    ov = bit(data, 4);
    g = bit(data, 5);
    r = bit(data, 6);
    prefix.alt1 = bit(data, 8);
    prefix.alt2 = bit(data, 9);
    prefix.b = bit(data, 12);
    irq = bit(data, 15);
    inert = data & 0x6c81;
  }

  // Nearly every instruction sets S and Z from its result, and few read them, so the result is kept in their
  // place: Z while its low 16 bits are clear, S from bit 15 or, where Z comes with it, bit 16.
  bool z() const { return !uint16(signAndZero); }
  bool s() const { return signAndZero & 0x18000; }
  void setSignAndZero(uint16 result) { signAndZero = result; }
  void setSignAndZero(bool sign, bool zero) { signAndZero = zero ? sign << 16 : sign ? 0x8000 : 1; }

  uint32 signAndZero = 1;
  bool cy = false;
  bool ov = false;
  bool g = false;  // go: the program is running
  bool r = false;  // the ROM buffer is being filled
  bool irq = false;
  uint16 inert = 0;  // IL, IH and the unused bits only hold what the S-CPU wrote
};

// SCMR
struct GsuScreenMode {
  void serialize(serializer& s) {
    s(height, ron, ran, colorMode);
    height &= 3;
    colorMode &= 3;
  }

  uint height = 0;     // 128, 160 or 192 lines, or laid out as objects
  bool ron = false;    // the GSU has the ROM bus
  bool ran = false;    // the GSU has the RAM bus
  uint colorMode = 0;  // 4, 16, 16 or 256 colours
};

// POR
struct GsuPlotOptions {
  void assign(uint8 data) {
    transparent = bit(data, 0);
    dither = bit(data, 1);
    highNibble = bit(data, 2);
    freezeHigh = bit(data, 3);
    obj = bit(data, 4);
  }

  void serialize(serializer& s) { s(obj, freezeHigh, highNibble, dither, transparent); }

  bool obj = false;
  bool freezeHigh = false;
  bool highNibble = false;
  bool dither = false;
  bool transparent = false;  // colour 0 is plotted like any other
};

// CFGR
struct GsuConfiguration {
  void serialize(serializer& s) { s(irqMask, ms0); }

  bool irqMask = false;
  bool ms0 = false;  // the fast multiplier
};

}  // namespace Processor
