// The twelve bank controllers. A game writes their registers at ROM addresses, to choose which banks of its
// ROM appear at 4000-7fff and which of its RAM at a000-bfff. A member's initial value is its value at power.
// The two clocks count emulated seconds while the console runs, and at load the host's seconds since they
// were saved. Their files hold the registers, then the host's time (see the cartridge).
#pragma once

#include "gb/cartridge/cartridge.hpp"

namespace GameBoy {

// What the controllers have in common.
namespace Banking {

// Most decode only the top three address lines.
enum Region : uint { At0000, At2000, At4000, At6000, AtA000 = 5 };
inline Region region(uint16 address) { return Region(address >> 13); }
inline bool inROM(uint16 address) { return address < 0x8000; }

inline bool enables(uint8 data) { return (data & 0x0f) == 0x0a; }

// Bank 0 is always in the lower window, so several controllers will not show it in the upper one.
inline uint8 nonZero(uint8 bank) { return bank ? bank : 1; }

inline uint8 readROM(uint16 address, uint upperBank, uint lowerBank = 0) {
  return cartridge.rom.read((address < 0x4000 ? lowerBank : upperBank) << 14 | (address & 0x3fff));
}

inline uint8 readRAM(uint16 address, uint bank) {
  return cartridge.ram.read(bank << 13 | (address & 0x1fff));
}

inline void writeRAM(uint16 address, uint bank, uint8 data) {
  cartridge.ram.write(bank << 13 | (address & 0x1fff), data);
}

}  // namespace Banking

// No controller at all: 32 KiB of ROM wired to the bus.
struct Cartridge::MBC0 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override {}
  void serialize(serializer&) override {}
};

// Two upper bank bits drive ROM address lines 19-20 and RAM address lines 13-14. They always extend the bank
// of 4000-7fff; mode 1 lets them through to 0000-3fff and to the RAM as well, where mode 0 holds them at 0.
// A board wires only the lines that its memories have (one with 1 MiB of ROM or more has no RAM banks, one
// with 32 KiB of RAM no ROM beyond 512 KiB), and the images wrap as the missing lines would.
struct Cartridge::MBC1 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(mode, romBank, ramEnable, upperBank); }

private:
  // The upper bits as 0000-3fff and the RAM see them.
  uint maskedUpper() const { return mode ? upperBank : 0; }

  uint1 mode;
  uint8 romBank = 1;
  uint1 ramEnable;
  uint8 upperBank = 0;
};

// An MBC1 wired for collections: the upper bits choose one of four games of 256 KiB.
struct Cartridge::MBC1M final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(mode, romBank); }

private:
  uint1 mode;
  uint6 romBank = 1;
};

// Has 512 nibbles of RAM built in, which the image holds two to a byte.
struct Cartridge::MBC2 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(romBank, ramEnable); }

private:
  bool reachesRAM(uint16 address) const { return ramEnable && (address & 0xee00) == 0xa000; }

  uint8 romBank = 1;
  uint1 ramEnable;
};

// Has a clock that counts up to 511 days. The game sets the counters, but reads a latched copy.
// Its file holds the counters, then the latched copy, each as the five registers that select 8-12 show:
// seconds, minutes, hours, days bits 7-0, then the day carry in bit 7, the halt in bit 6 and days bit 8 in
// bit 0. The latched copy has no halt. A value out of range is taken as a game's write of it.
struct Cartridge::MBC3 final : Mapper {
  void second() override {
    if (!halt) time.pass(1);
  }
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  // The clock has a battery of its own.
  void power() override { io = {}; }
  void serialize(serializer& s) override {
    s(io.romBank, io.ramEnable, io.select, halt, io.latch, time, latched);
  }

  uint clockSize() const override { return 2 * ClockRegisters; }
  void saveClock(uint8* bytes) const override;
  void loadClock(const uint8* bytes, uint64 secondsOff) override;

private:
  // What `select` puts in the RAM window after the four RAM banks.
  enum Select : uint8 { RAMBanks = 4, Seconds = 8, Minutes, Hours, DaysLow, DaysHigh };
  static constexpr uint ClockRegisters = 5;

  struct Time {
    void serialize(serializer& s) { s(seconds, minutes, hours, days, dayCarry); }
    uint8 read(uint8 select) const;
    void write(uint8 select, uint8 data);
    void pass(uint64 elapsed);

    uint8 seconds = 0, minutes = 0, hours = 0;
    uint9 days;
    uint1 dayCarry;
  };

  struct Registers {
    uint8 romBank = 1;
    uint1 ramEnable;
    uint8 select = 0;
    uint1 latch;
  } io;

  uint1 halt = 1;
  Time time, latched;
};

// Nine ROM bank bits. Some boards drive a rumble motor from bit 3 of the RAM bank.
struct Cartridge::MBC5 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(romBank, ramEnable, ramBank); }

private:
  uint9 romBank = 1;
  uint1 ramEnable;
  uint4 ramBank;
};

// Banks the two halves of each window separately.
struct Cartridge::MBC6 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(romBank, ramEnable, ramBank); }

private:
  uint ramAddress(uint16 address) const { return ramBank[bit(address, 12)] << 12 | (address & 0x0fff); }

  uint8 romBank[2] = {};
  uint1 ramEnable;
  uint8 ramBank[2] = {};
};

// A tilt sensor in the RAM window. The serial EEPROM in which these games save is not emulated.
struct Cartridge::MBC7 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(romBank, enable, sensorEnable, x, y); }

private:
  static constexpr uint16 Level = 0x8000;

  bool reachesSensor(uint16 address) const { return enable && sensorEnable && (address & 0xf000) == 0xa000; }
  void writeSensor(uint index, uint8 data);

  uint8 romBank = 1;
  uint1 enable;
  uint1 sensorEnable;
  uint16 x = Level, y = Level;
};

// For collections: starts with the menu in the last 32 KiB, which then maps one game until the next power.
struct Cartridge::MMM01 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(mapped, romBase, romBank, ramEnable, ramBank); }

private:
  uint1 mapped;
  uint6 romBase;
  uint8 romBank = 1;
  uint1 ramEnable;
  uint8 ramBank = 0;
};

// Its RAM can always be read; the enable guards writes only.
struct Cartridge::HuC1 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(mode, romBank, ramWritable, ramBank); }

private:
  uint1 mode;
  uint8 romBank = 1;
  uint1 ramWritable;
  uint8 ramBank = 0;
};

// Its clock and infrared port are not emulated: in place of RAM it answers 1, which games take for "ready".
struct Cartridge::HuC3 final : Mapper {
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { *this = {}; }
  void serialize(serializer& s) override { s(romBank, ramEnable, ramBank); }

private:
  uint8 romBank = 1;
  uint1 ramEnable;
  uint8 ramBank = 0;
};

// A calendar and 32 bytes of RAM behind a file of 4-bit registers: a001 selects one and a000 is its data.
// Its file holds the calendar as numbers, one byte each: year, month, day, hour, minute, second; then PM in
// bit 0, 24-hour mode in bit 1, the leap counter in bits 3-2 and the test register in bits 7-4.
struct Cartridge::TAMA final : Mapper {
  void second() override { calendar.pass(1); }
  uint8 read(uint16 address) override;
  void write(uint16 address, uint8 data) override;
  void power() override { io = {}; }
  void serialize(serializer& s) override;
  // A game reads the calendar a digit at a time, and may be saved halfway through.
  void serializeAppendix(serializer& s) override { s(readCounter); }

  uint clockSize() const override { return 7; }
  void saveClock(uint8* bytes) const override;
  void loadClock(const uint8* bytes, uint64 secondsOff) override;

private:
  enum Select : uint {
    BankLow,
    BankHigh,
    ValueLow = 4,
    ValueHigh,
    Mode,
    Command,
    Ready = 10,
    OutputLow = 12,
    OutputHigh
  };
  enum Modes : uint { WriteRAM, ReadRAM, Time, Date = 4 };

  // Has a battery of its own, and so runs on through a power. A game may set any digits. The seconds and
  // minutes start again once they reach 60 or if they stand past it; the hour and the month only when they
  // count up to their limit exactly, so that one set past it counts on to 255 and round first.
  struct Calendar {
    void pass(uint64 elapsed);
    uint64 passHours(uint64 hours);
    void passDays(uint64 days);
    bool nextHour();
    void nextDay();
    uint hourLimit() const { return hours24 ? 24 : 12; }
    uint daysInMonth() const;
    bool inRange() const;

    uint8 year = 0, month = 0, day = 0, hour = 0, minute = 0, seconds = 0;
    uint1 pm;
    uint2 leapCounter;
    uint1 hours24;
    uint4 test;
  };

  void command(uint8 data);
  void writeTime(uint tens, uint units);
  void writeDate(uint field, uint digit);
  void writeControl(uint field, uint digit, uint8 data);
  uint nextDigit();

  struct Registers {
    uint1 ready;
    uint4 select;
    uint3 mode;
    uint5 index;
    uint8 value = 0;
    uint8 output = 0;
    uint5 romBank;
  } io;

  Calendar calendar;
  uint8 readCounter = 0;
};

}  // namespace GameBoy
